// Entry point of the windowed program. Until the window exists it runs the start-up
// decisions and says what it found.
#include <cstdio>

#include "app/command_line.h"
#include "app/startup.h"
#include "catalog/device_catalog.h"

int main(int argc, char** argv) {
    tarnwick::StartupOptions options;
    options.variant = tarnwick::Variant::TARNWICK_VARIANT;
    options.command_line = tarnwick::JoinCommandLine(argc, argv);
    const tarnwick::StartupContext context = tarnwick::PrepareStartup(options);

    tarnwick::DeviceCatalog catalog;
    catalog.Load(context.program_folder, tarnwick::SkinFolder(context.program_folder, "default"), nullptr);
    std::printf("%s %s (variant %s), language %d, %zu supported models, data in %s\n",
                context.app_name.c_str(), catalog.software().version.c_str(),
                tarnwick::VariantName(context.variant), context.lcid, catalog.models().size(),
                context.user_data_folder.c_str());
    std::printf("The main window is not built yet; this start ran the start-up steps only.\n");
    return 0;
}
