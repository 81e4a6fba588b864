// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "link/port_name.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

namespace fs = std::filesystem;

// A /dev with a USB adapter at index 0 and 9, ACM devices at 0 and 1, an on-board port at 2.
class ComNames : public ::testing::Test {
protected:
    // Each test passes dir to the resolver, so these empty files are the only devices it can find.
    void SetUp() override {
        fs::create_directories(dir.path() / "dev");
        for (const char* name : {"ttyUSB0", "ttyUSB9", "ttyACM0", "ttyACM1", "ttyS2"})
            test::WriteFileBytes((dir.path() / "dev" / name).string(), "");
    }
    std::string Dev(const std::string& name) const { return (dir.path() / "dev" / name).string(); }

    test::TempDir dir;
};

// COMn tries index n-1 as ttyUSB, then ttyACM, then ttyS. COM2 finds no ttyUSB1 and takes ttyACM1,
// and COM3 falls through to ttyS2. Letter case and a leading zero do not matter.
TEST_F(ComNames, ComNResolvesToTheNthAdapterUsbFirst) {
    const struct {
        const char* text;
        const char* device;
        unsigned number;
    } cases[] = {
        {"COM1", "ttyUSB0", 1},   {"com2", "ttyACM1", 2},  {"Com3", "ttyS2", 3},
        {"COM10", "ttyUSB9", 10}, {"COM01", "ttyUSB0", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const PortResolution resolved = ResolvePortName(c.text, dir.path());
        EXPECT_EQ(resolved.devicePath, Dev(c.device));
        EXPECT_EQ(resolved.portNumber, c.number);
        EXPECT_EQ(resolved.refusal, "");
    }
}

// No index-3 device exists, so the refusal lists all three names it tried, in search order.
TEST_F(ComNames, ComNWithoutADeviceSaysWhereItLooked) {
    const PortResolution resolved = ResolvePortName("COM4", dir.path());
    EXPECT_EQ(resolved.devicePath, "");
    EXPECT_EQ(resolved.refusal, "COM4 names no device: there is no " + Dev("ttyUSB3") + ", " + Dev("ttyACM3") + ", " +
                                    Dev("ttyS3") + ".");
}

// Each of these used to open the first adapter and then drop every byte it received.
TEST_F(ComNames, OtherComTextsAreRefused) {
    // The refused texts are index zero, non-digits, an embedded space, three digits and no digits
    // at all; each gets the same message naming the allowed range.
    for (const char* text : {"COM0", "COM00", "COMx", "COM1x", "COM 1", "COM100", "COM", "COMPORT"}) {
        SCOPED_TRACE(text);
        const PortResolution resolved = ResolvePortName(text, dir.path());
        EXPECT_EQ(resolved.devicePath, "");
        EXPECT_EQ(resolved.refusal,
                  std::string(text) + " is not a port name: give COM1 to COM99 or a device path such as /dev/ttyUSB0.");
    }
    EXPECT_EQ(ResolvePortName("", dir.path()).refusal, "no port was given.");
}

TEST_F(ComNames, DevicePathsOpenAsTheyAre) {
    // A text with a slash, even ./COM1, is taken as a path and returned unchanged rather than read
    // as a COM name.
    for (const std::string& path : {Dev("ttyACM1"), std::string("/dev/ttyUSB7"), std::string("./COM1")}) {
        const PortResolution resolved = ResolvePortName(path, dir.path());
        EXPECT_EQ(resolved.devicePath, path);
        EXPECT_EQ(resolved.portNumber, PortNumberOfDevice(path));
        EXPECT_EQ(resolved.refusal, "");
    }
}

// The numbers users see in error boxes; the same in every run.
TEST(PortNumbers, FollowTheDeviceName) {
    // The ranges are: ttyUSB k is k+1 (1–99), ttyACM k is 100+k, ttyS k is 140+k, and pts k is 172
    // plus k mod 64, so pts/64 wraps to 172.
    const struct {
        const char* path;
        unsigned number;
    } cases[] = {
        {"/dev/ttyUSB0", 1}, {"/dev/ttyUSB6", 7},  {"/dev/ttyUSB98", 99}, {"/dev/ttyACM0", 100}, {"/dev/ttyACM39", 139},
        {"/dev/ttyS0", 140}, {"/dev/ttyS31", 171}, {"/dev/pts/0", 172},   {"/dev/pts/63", 235},  {"/dev/pts/64", 172},
    };
    for (const auto& c : cases) EXPECT_EQ(PortNumberOfResolvedPath(c.path), c.number) << c.path;
    // Names outside those families, or with a missing or trailing non-digit index, fall in
    // 236–255.
    for (const char* other : {"/dev/ttyAMA0", "/dev/rfcomm0", "/dev/ttyUSB", "/dev/ttyS1x", "weird"}) {
        const unsigned number = PortNumberOfResolvedPath(other);
        EXPECT_GE(number, 236u) << other;
        EXPECT_LE(number, 255u) << other;
    }
}

TEST(PortNumbers, DistinctForTheDevicesAMachineUsuallyHas) {
    std::set<unsigned> seen;
    size_t paths = 0;
    // 99 + 40 + 32 + 64 = 235 paths, and every one of them must map into 1–255.
    for (const auto& [prefix, count] :
         {std::pair{"/dev/ttyUSB", 99}, {"/dev/ttyACM", 40}, {"/dev/ttyS", 32}, {"/dev/pts/", 64}}) {
        for (int k = 0; k < count; ++k, ++paths) {
            const unsigned number = PortNumberOfResolvedPath(prefix + std::to_string(k));
            EXPECT_GE(number, 1u);
            EXPECT_LE(number, 255u);
            seen.insert(number);
        }
    }
    // Equal sizes prove that no two of the 235 paths share a number.
    EXPECT_EQ(seen.size(), paths);
}

TEST_F(ComNames, ALinkHasTheNumberOfItsDevice) {
    fs::create_directories(dir.path() / "dev" / "serial" / "by-id");
    const fs::path link = dir.path() / "dev" / "serial" / "by-id" / "usb-Maker_Adapter_0001-if00-port0";
    // The relative target ../../ttyUSB9 is resolved from by-id, so the link gets ttyUSB9's number,
    // 10.
    fs::create_symlink("../../ttyUSB9", link);
    EXPECT_EQ(PortNumberOfDevice(link.string()), 10u);
    EXPECT_EQ(PortNumberOfDevice(Dev("ttyUSB9")), 10u);
}

}  // namespace
}  // namespace tovrin
