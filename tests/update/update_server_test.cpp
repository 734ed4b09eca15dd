/*
 * Tests the update address and name formats and the update texts. Formats are joined as
 * configured, without trimming slashes, and texts come from a TextLookup. FakeText maps each
 * number to "T" plus that number, so the expected strings show which text number each label or
 * offer uses.
 */
#include "update/update_server.h"

#include <gtest/gtest.h>

#include "update/update_texts.h"

namespace tarnwick {
namespace {

TEST(UpdateServerTest, AppliesTheFormatsToTheAddressesAsConfigured) {
    const std::string upgrade = "https://updates.example.com/tarnwick/";
    const std::string firmware = "https://fw.example.com/m1";
    EXPECT_EQ(ProgramVersionAddress(upgrade), "https://updates.example.com/tarnwick/version");
    EXPECT_EQ(ProgramPackageName("1.0.6"), "Mouse-Setup-1.0.6.zip");
    // The upgrade address already ends in "/" and the format adds more, so the result holds three
    // slashes in a row.
    EXPECT_EQ(ProgramPackageAddress(upgrade, ProgramPackageName("1.0.6")),
              "https://updates.example.com/tarnwick///Mouse-Setup-1.0.6.zip");
    EXPECT_EQ(InstallerName("1.0.6"), "Mouse-Setup-1.0.6.run");
    EXPECT_EQ(InstallerSignatureName("1.0.6"), "Mouse-Setup-1.0.6.run.sig");
    EXPECT_EQ(FirmwareVersionAddress(firmware), "https://fw.example.com/m1/mouse/version");
    EXPECT_EQ(FirmwarePackageName("106"), "firmware-106.zip");
    EXPECT_EQ(FirmwarePackageAddress(firmware, FirmwarePackageName("106")),
              "https://fw.example.com/m1//mouse//firmware-106.zip");
}

TEST(UpdateServerTest, FirmwareImageNameDependsOnTheVariant) {
    // Variant A's name keeps the inner spaces, the same name the archive name tests pass through
    // unchanged.
    EXPECT_EQ(FirmwareImageName(Variant::A, "106"), "firmware     -106.bin");
    EXPECT_EQ(FirmwareImageName(Variant::B, "106"), "firmware-106.bin");
}

TEST(UpdateServerTest, WorkingFolderIsTempBelowTheDataFolder) {
    EXPECT_EQ(WorkingFolder("/home/u/.local/share/Tarnwick Files"),
              "/home/u/.local/share/Tarnwick Files/temp");
}

std::string FakeText(int number) {
    return "T" + std::to_string(number);
}

TEST(UpdateTextsTest, LabelsAndOffersUseTheVersionPieces) {
    const TextLookup texts = FakeText;
    EXPECT_EQ(ProgramUpdateLabel(texts, "1.0.6"), "T582: v1.0.6");
    // Firmware labels take the first character, a dot, then the last two characters: "1234" gives
    // "1.34".
    EXPECT_EQ(FirmwareUpdateLabel(texts, "106"), "T582: V1.06");
    EXPECT_EQ(FirmwareUpdateLabel(texts, "1234"), "T582: V1.34");
    EXPECT_EQ(FirmwareUpdateLabel(texts, "7"), "T582: V7.7");  // one character is first and last
    const OfferWording program = ProgramOfferWording(texts, "1.0.6");
    EXPECT_EQ(program.caption, "T581");
    EXPECT_EQ(program.text, "T582:V1.0.6, T583");
    const OfferWording firmware = FirmwareOfferWording(texts, "106");
    EXPECT_EQ(firmware.caption, "T551");
    EXPECT_EQ(firmware.text, "T582:V1.06, T583");
}

TEST(UpdateTextsTest, VersionPiecesCountCharactersNotBytes) {
    // Each of these CJK characters takes several UTF-8 bytes, yet counts as one character for the
    // first and last pieces.
    EXPECT_EQ(FirmwareUpdateLabel(FakeText, "版1零六"), "T582: V版.零六");
}

}  // namespace
}  // namespace tarnwick
