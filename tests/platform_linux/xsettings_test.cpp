/*
 * Checks how the reduced motion preference is read from the desktop's XSETTINGS data on X11.
 * SettingsBlob builds the binary property, and the first tests hand its bytes straight to
 * xsettingsInteger, both well formed and damaged. The last test starts a private X server, where
 * SettingsManager publishes such blobs on one connection while x11PrefersReducedMotion is given
 * the same display name and looks for itself.
 */
#include "host/platform/linux/x11/x11_reduced_motion.h"
#include "host/platform/linux/x11/xsettings.h"
#include "support/private_x_server.h"
#include "support/x11_displays.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <xcb/xcb.h>

namespace {

using tiko::platform::x11::x11PrefersReducedMotion;
using tiko::platform::x11::xsettingsInteger;

// Writes an _XSETTINGS_SETTINGS property as a settings manager would, in either byte order.
class SettingsBlob {
public:
    // The byte order is fixed at construction, because each number is encoded as soon as it is
    // appended.
    explicit SettingsBlob(bool bigEndian)
        : big_(bigEndian) {}

    // The cast keeps the bit pattern of a negative value: -2 is written as 0xfffffffe and must be
    // read back as -2.
    SettingsBlob& integer(const std::string& name, std::int32_t value) {
        header(0, name);
        number(static_cast<std::uint32_t>(value), 4);
        ++count_;
        return *this;
    }
    // The length written is that of the text without padding; a reader has to round it up to a
    // multiple of 4 to find the next setting.
    SettingsBlob& string(const std::string& name, const std::string& value) {
        header(1, name);
        number(static_cast<std::uint32_t>(value.size()), 4);
        body_ += value;
        pad(value.size());
        ++count_;
        return *this;
    }
    SettingsBlob& color(const std::string& name) {
        header(2, name);
        body_.append(8, '\x7f');
        ++count_;
        return *this;
    }
    // Puts the 12-byte head in front: byte order, three padding bytes, serial and count. It is
    // built last because the count is known only after the settings were added. A second blob of
    // the same byte order lends its number().
    std::string bytes() const {
        SettingsBlob head(big_);
        head.body_ += char(big_ ? 1 : 0);
        head.body_.append(3, '\0');
        head.number(7, 4); // serial
        head.number(count_, 4);
        return head.body_ + body_;
    }

private:
    // Type, one unused byte, the name's length in two bytes, then the padded name and a serial;
    // the value follows.
    void header(char type, const std::string& name) {
        body_ += type;
        body_ += '\0';
        number(static_cast<std::uint32_t>(name.size()), 2);
        body_ += name;
        pad(name.size());
        number(3, 4); // last change serial
    }
    void number(std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            // Big endian sends the highest byte first, with shifts 24, 16, 8, 0 for four bytes;
            // little endian goes the other way. So 98304, or 0x18000, becomes 00 01 80 00 or 00 80
            // 01 00.
            const int shift = big_ ? 8 * (bytes - 1 - i) : 8 * i;
            body_ += char((value >> shift) & 0xff);
        }
    }
    // The outer remainder turns 4 into 0 when the length already fits: length 13 gets three bytes,
    // length 20 gets none.
    void pad(std::size_t length) { body_.append((4 - length % 4) % 4, '\0'); }

    bool big_;
    std::uint32_t count_ = 0;
    std::string body_;
};

constexpr const char* kAnimations = "Gtk/EnableAnimations";

TEST(XSettings, FindsTheIntegerInEitherByteOrderPastOtherKinds) {
    for (const bool big : {false, true}) {
        SCOPED_TRACE(big ? "MSBFirst" : "LSBFirst");
        // The wanted setting comes last, so a reader must step over a string, a color and another
        // integer by their exact sizes to reach it.
        const std::string blob = SettingsBlob(big)
                                     .string("Net/ThemeName", "Adwaita")
                                     .color("Gtk/Color")
                                     .integer("Xft/DPI", 98304)
                                     .integer(kAnimations, 0)
                                     .bytes();
        EXPECT_EQ(xsettingsInteger(blob, kAnimations), 0);
        EXPECT_EQ(xsettingsInteger(blob, "Xft/DPI"), 98304);
        EXPECT_EQ(xsettingsInteger(blob, "Net/ThemeName"), std::nullopt); // not an integer
        // A name that is only the beginning of a stored one must not match.
        EXPECT_EQ(xsettingsInteger(blob, "Gtk/Enable"), std::nullopt);
    }
    EXPECT_EQ(xsettingsInteger(SettingsBlob(false).integer("Net/Neg", -2).bytes(), "Net/Neg"), -2);
}

TEST(XSettings, MalformedDataFindsNothing) {
    const std::string good =
        SettingsBlob(false).string("Net/A", "x").integer(kAnimations, 1).bytes();
    // The undamaged blob has to work first, so that the failures below come from the damage.
    ASSERT_EQ(xsettingsInteger(good, kAnimations), 1);
    std::string badOrder = good;
    badOrder[0] = 2;
    std::string unknownType = SettingsBlob(false).integer(kAnimations, 1).bytes();
    // The head takes 12 bytes, so byte 12 is the type of the first setting.
    unknownType[12] = 9;
    std::string longString = good;
    // Byte 28 is the low byte of the string's length: 12 for the head, 4 for type and name length,
    // 8 for the padded "Net/A" and 4 for the serial. The length becomes 127, with only 36 bytes
    // left after it.
    longString[12 + 8 + 8] = '\x7f'; // the first string claims far more bytes than there are
    const std::string cases[] = {
        "", good.substr(0, 8), good.substr(0, good.size() - 1), badOrder, unknownType, longString,
    };
    for (const std::string& blob : cases) {
        EXPECT_EQ(xsettingsInteger(blob, kAnimations), std::nullopt) << blob.size();
    }
}

// Plays the desktop's settings manager on a private X server: a window of its own holds the
// settings and owns the selection that names the manager of screen 0.
class SettingsManager {
public:
    // xcb_connect returns an object even when it fails, so connected() has to be asked before use,
    // and the destructor disconnects in either case.
    explicit SettingsManager(const std::string& display)
        : c_(xcb_connect(display.c_str(), nullptr)) {}
    ~SettingsManager() { xcb_disconnect(c_); }
    // The connection has a single owner; a copy would disconnect it a second time.
    SettingsManager(const SettingsManager&) = delete;
    SettingsManager& operator=(const SettingsManager&) = delete;

    bool connected() const { return xcb_connection_has_error(c_) == 0; }

    void publish(const std::string& settings) {
        // Only the first call creates the window and takes the selection. Later calls replace the
        // property on the same window, as a running manager does when a setting changes.
        if (window_ == XCB_WINDOW_NONE) {
            const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
            window_ = xcb_generate_id(c_);
            xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                              XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, 0, nullptr);
            xcb_set_selection_owner(c_, window_, atom("_XSETTINGS_S0"), XCB_CURRENT_TIME);
        }
        const xcb_atom_t type = atom("_XSETTINGS_SETTINGS");
        // Format 8 hands the data over as plain bytes, so the server does not swap them and the
        // blob keeps its own byte order.
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, type, type, 8,
                            static_cast<std::uint32_t>(settings.size()), settings.data());
        // A round trip: the server has done all of the above before the reader asks.
        std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    }

private:
    xcb_atom_t atom(const char* name) {
        // The 0 asks the server to create the atom if it does not exist yet. The reply is
        // allocated by xcb and must be freed here; without one the result is the none atom.
        auto* reply = xcb_intern_atom_reply(
            c_, xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return a;
    }

    xcb_connection_t* c_;
    xcb_window_t window_ = XCB_WINDOW_NONE;
};

TEST(X11ReducedMotion, FollowsTheAnimationsSwitchOfTheSettingsManager) {
    // Makes sure that the display meant to have no server really has none, since the next check
    // depends on it.
    ASSERT_FALSE(tiko::test::displayWithoutServerIsTaken());
    EXPECT_FALSE(x11PrefersReducedMotion(tiko::test::displayWithoutServer()));

    tiko::test::PrivateXServer server;
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    EXPECT_FALSE(x11PrefersReducedMotion(server.display())); // no manager runs

    SettingsManager manager(server.display());
    ASSERT_TRUE(manager.connected());
    manager.publish(SettingsBlob(false).string("Net/ThemeName", "Adwaita").bytes());
    EXPECT_FALSE(x11PrefersReducedMotion(server.display())); // the desktop says nothing
    // The sense is reversed: animations switched off, value 0, means that reduced motion is
    // preferred.
    manager.publish(SettingsBlob(false).integer(kAnimations, 0).bytes());
    EXPECT_TRUE(x11PrefersReducedMotion(server.display()));
    // Switches back and changes the byte order as well, so the answer must come from the newly
    // published property.
    manager.publish(SettingsBlob(true).integer(kAnimations, 1).bytes());
    EXPECT_FALSE(x11PrefersReducedMotion(server.display()));
}

} // namespace
