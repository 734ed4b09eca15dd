/*
 * Assembles the help screen as one string. A fixed raw-string block of options, numbering and
 * commands comes first, then the key names from keys::KeyNames, then the exit statuses and testing
 * options. The key list is the only part computed at run time, so the printed names always match
 * the key-name table. Nothing here reads arguments or the session; the function just returns text.
 */
#include "cli/commands.h"
#include "features/keys/key_names.h"

namespace tarnwick::cli {

// Returns the text to the caller rather than printing it.
std::string HelpText() {
    std::string key_list;
    // Joins the names with ", ". The separator is skipped while key_list is still empty, so names
    // A, B, C give "A, B, C" with no trailing comma. An empty table leaves nothing after "Key
    // names: ".
    for (const std::string& name : keys::KeyNames()) key_list += (key_list.empty() ? "" : ", ") + name;
    // Raw string literals keep the line breaks, quotes and column spacing exactly as typed.
    // Wrapping the first literal in std::string lets + join it with key_list and the closing
    // literal.
    return std::string(R"(Usage: tarnwick-cli [options] <command> [arguments]

Configures the supported mice through the same engine as the Tarnwick program: every change is
stored under the active profile first and then sent to the mouse.

Options:
  --simulate            use a simulated cable mouse of the first catalogue model (no hardware)
  --simulate=receiver   the same mouse behind its 2.4 GHz receiver
  --data DIR            program folder with config.xml, device/ and language/
                        (default: beside the executable, then the build tree)
  --device TYPE         select this device type when several are present
  --variant A|B         product variant (default A)
  --json                machine-readable output (one JSON object)
  --verbose             diagnostic log and every display update on standard error
  --help                this text
  Per-user folders follow XDG_CONFIG_HOME (registry file) and XDG_DATA_HOME (databases).

Numbering: DPI stages 0..5, profiles by id (1..4), buttons by key code, lighting modes by mode
number, macros by macro_id. Rates in Hz, colours as RRGGBB.

Commands:
  devices                      supported devices found: type, model, connection, online state,
                               identity, release number
  read                         select the device, set up the profiles, read the mouse; print the
                               active profile
  show [--profile N]           what the store holds (no device traffic): settings, buttons with
                               their shown text, lighting rows and active mode, macros
  set dpi-stage S DPI          DPI of stage S, rounded down onto the sensor's grid and bounded
  set dpi-count N              stages in use (1..6); a selected stage beyond them moves back
  set dpi-index S              selected stage (must be in use)
  set dpi-colour S RRGGBB      colour of stage S (000000 is not a colour to the palette)
  set report-rate HZ           125, 250, 500, 1000; 2000, 4000, 8000 on mice that offer them
  set lod 1|2                  lift-off distance 1.0 mm or 2.0 mm
  set sensor A B C             the three sensor switches, 0 or 1 each
  set sleep SECONDS            10, 30, 60, 120, 300, 600, 1200, 1800 (variant B also 360)
  set wake-on-move 0|1
  set lights-off-moving 0|1
  set response-time N          button response time, bounded to 0..20
  button CODE mouse N          mouse action: 1 left, 3 right, 2 middle, 5 forward, 6 back,
                               4 fire key, 7 scroll up, 8 scroll down
  button CODE key NAME [--ctrl] [--shift] [--alt] [--win]
                               keyboard key with modifiers
  button CODE media N          6 volume up, 7 volume down, 8 mute, 1 player, 2 play/pause,
                               4 previous, 5 next, 3 stop
  button CODE macro ID         play macro ID (the macro is sent into the button's slot)
  button CODE dpi N            3 DPI cycle, 1 DPI +, 2 DPI -
  button CODE special N        1 lighting switch, 2 report-rate switch
  button CODE repeat A B       repeat action (A bounded to 5..255, B to 0..255)
  button CODE shortcut N       1..11: brightness up/down, calculator, computer, browser home,
                               e-mail, show desktop, switch windows, copy, cut (11), paste (10)
  button CODE disable          the button does nothing
  button CODE reset            back to the model's default
  button reset-all             every button of the active profile back to its default
                               (button 0 keeps its function: only the resets change it)
  lighting MODE [--brightness B] [--speed S] [--colour RRGGBB] [--slot K]
                               choose mode (1 flowing, 2 breathing, 3 steady, 4 neon, 5 wave,
                               0 off) and its brightness 0..4, speed 0..4, colour (slot 1..7)
  lighting reset               the mouse restores its lighting; the store follows it
  profile list
  profile switch N             make profile N active and write all of it to the mouse
  profile rename N NAME
  profile export N FILE        profile N as a profile file
  profile import FILE          into the active profile (named after the file), then sent
  macro list
  macro new                    prints the new macro_id
  macro delete ID              buttons that use it keep their assignment
  macro rename ID NAME         also renames the active profile's buttons that play it
  macro events ID
  macro export ID FILE | import FILE      one macro (import prints the new macro_id)
  macro export-all FILE | import-all FILE every macro
  reset dpi                    DPI stages back to the model's defaults
  reset factory                the mouse's factory reset, then the profiles set up again
  firmware check               newest firmware on the update server for this mouse
  firmware update              download, unpack and transfer the newest firmware
  firmware flash FILE          transfer a local firmware image
  update check                 newest program version on the update server

Key names: )") +
           key_list + R"(

Exit status: 0 success; 1 the mouse refused or did not answer (the message names the command
and the reply); 2 usage error (nothing stored); 3 no supported device present; 4 refused by the
program's rules (for example button 0, which keeps its function), with the reason.

Testing only:
  --sim-state FILE      load the simulated mouse's state from FILE (when it exists) and save it
                        there at the end, so several runs see one mouse
  --sim-fault ignore|busy|link-down
                        the simulated mouse ignores, or answers busy to, the command's first
                        exchange after the initial read; or (with --simulate=receiver) the
                        receiver is plugged with its mouse away
)";
}

}  // namespace tarnwick::cli
