// Checksums, folder tools and the configuration records offered to tools.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/frame/ConfigTypeData.h"
#include "game/frame/Crc16.h"
#include "game/frame/ManagementTool.h"
#include "game/level/GameSceneData.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;

namespace {

// Passes the characters by pointer and length, so the terminating null stays out of the checksum
// and the text only has to live for the duration of the call.
std::uint16_t CrcOf(const std::string& text) {
    return game::Crc16::CalculateCrc16({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

TEST(Crc16Test, MatchesTheSerialLineChecksumWithItsBytesSwapped) {
    // The usual check value of the Modbus CRC for these nine digits is 0x4B37. With its two bytes
    // exchanged it reads 0x374B, so this also pins the byte order of the result.
    EXPECT_EQ(CrcOf("123456789"), 0x374B);
    EXPECT_EQ(CrcOf(""), 0xFFFF);
    // The first entries of both tables as the serial-line standard prints them.
    const std::uint8_t hi[] = {0x00, 0xC1, 0x81, 0x40, 0x01, 0xC0, 0x80, 0x41};
    const std::uint8_t lo[] = {0x00, 0xC0, 0xC1, 0x01, 0xC3, 0x03, 0x02, 0xC2};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(game::Crc16::_auchCRCHi[static_cast<size_t>(i)], hi[i]) << i;
        EXPECT_EQ(game::Crc16::_auchCRCLo[static_cast<size_t>(i)], lo[i]) << i;
    }
    // Only the last character differs. A change confined to one byte always alters a 16-bit CRC,
    // so equal results would mean that the final byte was not processed.
    EXPECT_NE(CrcOf("123456789"), CrcOf("123456780"));
}

// A tool offers record types by name; the record is also an ordinary configuration record
// with an ID, seen through its base.
TEST(ConfigTypeDataTest, NamesRecordTypesAndKeepsItsId) {
    game::ConfigTypeData config;
    EXPECT_TRUE(config.ConfigTypes().empty());
    config.SetConfigTypes({{"level", typeid(game::GameSceneData)}, {"end wings", typeid(game::EndGameData)}});
    // The ID is written through the base and read through the derived record, which would fail if
    // the derived type kept a separate ID of its own.
    game::ConfigDataBase& base = config;
    base.SetID(7);
    EXPECT_EQ(config.ID(), 7);
    ASSERT_EQ(config.ConfigTypes().size(), 2u);
    EXPECT_EQ(config.ConfigTypes().at("level"), std::type_index(typeid(game::GameSceneData)));
    EXPECT_NE(config.ConfigTypes().at("end wings"), std::type_index(typeid(game::GameSceneData)));
}

class FolderToolsTest : public testing_support::EngineTest {
protected:
    // An output stream does not create folders, so the parents are made first. The temporary
    // stream closes at the end of its statement, so the text is written out before the next step
    // runs.
    static void Write(const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    // A file that cannot be opened reads as an empty string, so comparing with non-empty text also
    // proves that the file exists.
    static std::string Read(const fs::path& p) {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(FolderToolsTest, CopyKeepsExistingFilesSkipsMetaAndRecurses) {
    fs::path src = fs::path(dataDir_) / "src", dst = fs::path(dataDir_) / "dst";
    Write(src / "a.json", "new a");
    Write(src / "a.json.meta", "meta");
    Write(src / "sub" / "b.txt", "b");
    // The same file name is placed in the target with different text, so an overwrite would show
    // up as "new a".
    Write(dst / "a.json", "player's a");
    game::ManagementTool::CopyDirectory(src.string(), dst.string());
    EXPECT_EQ(Read(dst / "a.json"), "player's a");
    EXPECT_FALSE(fs::exists(dst / "a.json.meta"));
    EXPECT_EQ(Read(dst / "sub" / "b.txt"), "b");

    game::ManagementTool::CopyDirectory((fs::path(dataDir_) / "missing").string(), dst.string());
    EXPECT_EQ(log_->Errors().size(), 1u) << "a failed copy is logged once";

    game::ManagementTool::DeleteDirectory(dst.string());
    EXPECT_FALSE(fs::exists(dst));
    game::ManagementTool::DeleteDirectory(dst.string());  // already gone: nothing happens
}

}  // namespace
