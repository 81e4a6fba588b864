// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "link/port_list.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

namespace fs = std::filesystem;

// A small sysfs and /dev: a USB adapter with a by-id link, an ACM device whose maker
// names no product, an on-board UART behind the serial core's port layer, an empty
// UART slot and a virtual console.
class PortListing : public ::testing::Test {
protected:
    // Builds a fake sys and dev tree under the temp root. ListSerialPorts is handed that root and
    // reads only what is built here.
    void SetUp() override {
        // ttyUSB0's device is the interface directory. idVendor, manufacturer and product sit two
        // levels up in 1-1, and the expected description joins manufacturer, product and the
        // driver name.
        Dir("sys/devices/usb1/1-1/1-1:1.0/ttyUSB0");
        File("sys/devices/usb1/1-1/idVendor", "0403\n");
        File("sys/devices/usb1/1-1/manufacturer", "FTDI\n");
        File("sys/devices/usb1/1-1/product", "FT232R USB UART\n");
        Dir("sys/bus/usb-serial/drivers/ftdi_sio");
        Link("sys/devices/usb1/1-1/1-1:1.0/ttyUSB0/driver", "../../../../../bus/usb-serial/drivers/ftdi_sio");
        Tty("ttyUSB0", "../../../devices/usb1/1-1/1-1:1.0/ttyUSB0");

        // The same USB layout, but with no product file. The description later holds only the
        // maker and the driver.
        Dir("sys/devices/usb1/1-2/1-2:1.0");
        File("sys/devices/usb1/1-2/idVendor", "1234\n");
        File("sys/devices/usb1/1-2/manufacturer", "Maker\n");
        Dir("sys/bus/usb/drivers/cdc_acm");
        Link("sys/devices/usb1/1-2/1-2:1.0/driver", "../../../../bus/usb/drivers/cdc_acm");
        Tty("ttyACM0", "../../../devices/usb1/1-2/1-2:1.0");

        // The port directory is bound to the port driver, while its ancestor 00:01 is bound to
        // serial. The test expects "(serial)", the ancestor's driver.
        Dir("sys/devices/pnp0/00:01/00:01:0/00:01:0.0");
        Dir("sys/bus/serial-base/drivers/port");
        Dir("sys/bus/pnp/drivers/serial");
        Link("sys/devices/pnp0/00:01/00:01:0/00:01:0.0/driver", "../../../../../bus/serial-base/drivers/port");
        Link("sys/devices/pnp0/00:01/driver", "../../../bus/pnp/drivers/serial");
        Tty("ttyS1", "../../../devices/pnp0/00:01/00:01:0/00:01:0.0");
        // ttyS1's type is 4 and ttyS0's is 0. ttyS0, the empty slot, is not among the expected
        // ports.
        File("sys/class/tty/ttyS1/type", "4\n");

        Dir("sys/devices/platform/serial8250");
        Tty("ttyS0", "../../../devices/platform/serial8250");
        File("sys/class/tty/ttyS0/type", "0\n");
        // tty0 has no device link and is not expected in the list.
        Dir("sys/class/tty/tty0");

        // Every terminal gets a dev node, so a terminal missing from the result is left out
        // because of its sys entries, not for lack of a node.
        for (const char* name : {"ttyUSB0", "ttyACM0", "ttyS0", "ttyS1", "tty0"}) File("dev/" + std::string(name), "");
        Dir("dev/serial/by-id");
        // Two by-id links to one terminal, with port0 made first. The test expects the shorter
        // name first, so the order does not follow creation.
        Link("dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0", "../../ttyUSB0");
        Link("dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00", "../../ttyUSB0");
    }

    // Every path is relative to the temp root.
    void Dir(const std::string& path) { fs::create_directories(root.path() / path); }
    // Creates the parent directories first, so a file can go anywhere in the tree.
    void File(const std::string& path, const std::string& text) {
        Dir(fs::path(path).parent_path().string());
        test::WriteFileBytes((root.path() / path).string(), text);
    }
    // Targets are stored as written and stay relative, so they resolve inside the temp root.
    void Link(const std::string& path, const std::string& target) { fs::create_symlink(target, root.path() / path); }
    void Tty(const std::string& name, const std::string& device) {
        Dir("sys/class/tty/" + name);
        Link("sys/class/tty/" + name + "/device", device);
    }
    std::string Path(const std::string& path) const { return (root.path() / path).string(); }

    test::TempDir root;
};

// Three of the five terminals are listed, in path order: ttyACM0, ttyS1, ttyUSB0.
TEST_F(PortListing, TerminalsWithADeviceByNameWithWhatTheSystemKnows) {
    const auto ports = ListSerialPorts(root.path());
    ASSERT_TRUE(ports);
    ASSERT_EQ(ports->size(), 3u);

    EXPECT_EQ((*ports)[0].path, Path("dev/ttyACM0"));
    EXPECT_EQ((*ports)[0].description, "Maker (cdc_acm)");
    EXPECT_TRUE((*ports)[0].byIdNames.empty());

    EXPECT_EQ((*ports)[1].path, Path("dev/ttyS1"));
    EXPECT_EQ((*ports)[1].description, "(serial)");

    EXPECT_EQ((*ports)[2].path, Path("dev/ttyUSB0"));
    EXPECT_EQ((*ports)[2].description, "FTDI FT232R USB UART (ftdi_sio)");
    const std::vector<std::string> byId{Path("dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00"),
                                        Path("dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0")};
    EXPECT_EQ((*ports)[2].byIdNames, byId);
    // PortSummary joins the description and each by-id name with single spaces.
    EXPECT_EQ(PortSummary((*ports)[2]), "FTDI FT232R USB UART (ftdi_sio) " + byId[0] + " " + byId[1]);
}

// With sys/class gone there is no list at all: the result tests false, rather than holding an
// empty list.
TEST_F(PortListing, AMissingTtyClassIsNoList) {
    fs::remove_all(root.path() / "sys" / "class");
    EXPECT_FALSE(ListSerialPorts(root.path()));
}

// A device with no driver, vendor, maker or type file is still listed, and its summary falls back
// to "serial port".
TEST(PortSummaries, ADeviceTheSystemSaysNothingAboutIsStillDescribed) {
    test::TempDir root;
    fs::create_directories(root.path() / "sys/devices/virtual/thing");
    fs::create_directories(root.path() / "sys/class/tty/ttyX0");
    fs::create_symlink("../../../devices/virtual/thing", root.path() / "sys/class/tty/ttyX0/device");
    const auto ports = ListSerialPorts(root.path());
    ASSERT_TRUE(ports);
    ASSERT_EQ(ports->size(), 1u);
    EXPECT_EQ(PortSummary(ports->front()), "serial port");
}

}  // namespace
}  // namespace tovrin
