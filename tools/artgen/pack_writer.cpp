/*
 * Renders the built-in characters and the program's icons and writes them, with the manifests,
 * index and sounds, as a folder tree; it also draws contact sheets for looking the artwork over.
 * The render functions paint on a transparent canvas, encodePng turns the picture into bytes, and
 * writeBytes puts them on disk. Manifest and frame files are produced separately from the same
 * animation list, so folder names and frame numbering must agree between them. The writers return
 * the first failure at once, and files written before it stay.
 */
#include "pack_writer.h"

#include "base/atomic_file.h"
#include "character_painter.h"
#include "host/app_identity.h"
#include "tobble_animations.h"
#include "wav_synth.h"

#include <QBuffer>
#include <QFont>
#include <QImageWriter>
#include <QPainter>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace tiko::artgen {
namespace {

using ordered_json = nlohmann::ordered_json;

// Pads to at least three digits: 1 gives "001.png", 1000 gives "1000.png". The manifest and the
// frame writer both name files through here and both count from 1.
std::string frameName(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%03d.png", n);
    return buf;
}

QImage blank(int w, int h) {
#ifdef TIKO_ARTGEN_PREMULTIPLIED_CANVAS
    // A test build draws along the raster engine's other blending path; its pictures differ
    // from the committed ones in rounding only.
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
#else
    QImage image(w, h, QImage::Format_ARGB32);
#endif
    // A new QImage holds undefined pixels, so it must be cleared before anything is painted over
    // it.
    image.fill(Qt::transparent);
    // PNG files record the resolution. Pinning it (2835 dots per metre is about 72 dpi) keeps the
    // bytes independent of Qt's default.
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    return image;
}

// An existing folder is no error for create_directories, so this can run again over an earlier
// output.
Status writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        return Status::failure("Could not create " + path.parent_path().string() + ": " +
                               ec.message());
    }
    return writeFileAtomically(path, bytes);
}

} // namespace

QImage renderFrame(const CharacterLook& look, const Pose& pose) {
    QImage image = blank(256, 256);
    QPainter p(&image);
    paintCharacter(p, look, pose);
    p.end();
    return image;
}

QImage renderThumbnail(const CharacterLook& look) {
    QImage image = blank(128, 128);
    QPainter p(&image);
    // Frame the character a little closer than in the 256 frames.
    p.translate(64, 65);
    // The last transform applies to a point first: (123, 170) of the 256 frame moves to the
    // origin, is scaled, and lands at (64, 65). At 0.66 the 128 px show about 194 units of the
    // frame instead of all 256.
    p.scale(0.66, 0.66);
    p.translate(-123, -170);
    paintCharacter(p, look, portraitPose());
    p.end();
    return image;
}

QImage renderIcon() {
    // Drawn at four times the size and reduced, so the thin lines stay smooth at 44 px.
    QImage big = blank(176, 176);
    QPainter p(&big);
    // A bust: head and shoulders fill the small square.
    p.translate(88, 90);
    // 176 px at 1.12 cover about 157 units of the frame, centred near (126, 160).
    p.scale(1.12, 1.12);
    p.translate(-126, -160);
    paintCharacter(p, tobble().look, portraitPose());
    p.end();
    // Smooth scaling may hand back a premultiplied image, so the result is converted to the format
    // the other pictures normally use.
    QImage icon = big.scaled(44, 44, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .convertToFormat(QImage::Format_ARGB32);
    // Set on the finished image, so the value does not hinge on what scaling and conversion carry
    // over.
    icon.setDotsPerMeterX(2835);
    icon.setDotsPerMeterY(2835);
    return icon;
}

QImage renderAppIcon(int size) {
    // The part of the 256 frame the icon shows: its centre and its side.
    struct Framing {
        double x;
        double y;
        double side;
    };
    // A smaller side means a closer view. Size 48 takes side 160, so it is drawn at 0.3 and shows
    // x 44 to 204 and y 76 to 236, which cuts off the feet. Size 64 takes side 184 and reaches
    // down to y 260, past the ground line at 250.
    const Framing framing = size >= 64   ? Framing{123, 168, 184}  // the whole character
                            : size >= 32 ? Framing{124, 156, 160}  // head and shoulders
                                         : Framing{125, 142, 130}; // the face
    QImage icon = blank(size, size);
    QPainter p(&icon);
    p.translate(size / 2.0, size / 2.0);
    p.scale(size / framing.side, size / framing.side);
    p.translate(-framing.x, -framing.y);
    paintCharacter(p, tobble().look, portraitPose());
    p.end();
    return icon;
}

// The path is relative, and the caller puts the output root in front. For 48 it is
// icons/hicolor/48x48/apps/ and the application identifier with ".png".
std::filesystem::path appIconFile(int size) {
    const std::string square = std::to_string(size) + "x" + std::to_string(size);
    return std::filesystem::path("icons") / "hicolor" / square / "apps" /
           (std::string(identity::kAppIdentifier) + ".png");
}

// The ordered JSON type keeps keys as inserted, so the order of these statements is the order in
// the file and moving one changes the text.
std::string manifestText(const BuiltInCharacter& character) {
    ordered_json m;
    m["schemaVersion"] = 2;
    m["id"] = character.id;
    m["name"] = character.name;
    m["version"] = "1.0.0";
    m["author"] = "Original artwork, bundled with the application";
    m["license"] = "Original artwork, bundled with the application";
    m["thumbnail"] = "thumbnail.png";
    m["frameSize"] = {{"width", 256}, {"height", 256}};
    m["defaultScale"] = 0.5;
    m["facing"] = "right";
    // Fractions of the frame: the anchor's y is the ground line, 250 / 256 = 0.977 rounded.
    m["anchor"] = {{"x", 0.5}, {"y", 0.977}};
    // writeSheetsOf draws this box from its own copy of the numbers, so a change here must be made
    // there too.
    m["hitbox"] = {{"x", 0.218}, {"y", 0.05}, {"width", 0.524}, {"height", 0.942}};
    m["movement"] = {{"walkSpeed", 70}, {"runSpeed", 150}};
    ordered_json animations = ordered_json::object();
    // The list is built from frameCount and folder, not from the poses. An animation may thus name
    // another's folder and reuse its frames, as long as frameCount does not exceed the number of
    // files written there.
    for (const AnimationSpec& a : tobbleAnimations()) {
        ordered_json frames = ordered_json::array();
        for (int i = 1; i <= a.frameCount; ++i) {
            frames.push_back(a.folder + "/" + frameName(i));
        }
        animations[a.name] = {
            {"format", "png-sequence"}, {"fps", a.fps}, {"loop", a.loop}, {"frames", frames}};
    }
    m["animations"] = animations;
    return m.dump(2) + "\n";
}

std::string packIndexText() {
    ordered_json index = ordered_json::array();
    for (const BuiltInCharacter& c : builtInCharacters()) {
        index.push_back({{"id", c.id}, {"name", c.name}, {"thumbnail", c.id + "/thumbnail.png"}});
    }
    return index.dump(2) + "\n";
}

std::string encodePng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(0); // 0 = strongest compression; any fixed value keeps files stable.
    writer.write(image);
    // The length is passed explicitly because PNG data contains zero bytes, at which a plain C
    // string would end.
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

namespace {

Status writeCharacterPack(const std::filesystem::path& pack, const BuiltInCharacter& character) {
    if (Status s = writeBytes(pack / "character.json", manifestText(character)); !s) {
        return s;
    }
    if (Status s = writeBytes(pack / "thumbnail.png", encodePng(renderThumbnail(character.look)));
        !s) {
        return s;
    }
    // An animation without poses writes nothing here; its manifest entry points to the frames in
    // its folder, which another animation supplies.
    for (const AnimationSpec& a : tobbleAnimations()) {
        for (std::size_t i = 0; i < a.poses.size(); ++i) {
            const auto path = pack / a.folder / frameName(int(i) + 1);
            if (Status s = writeBytes(path, encodePng(renderFrame(character.look, a.poses[i])));
                !s) {
                return s;
            }
        }
    }
    return {};
}

} // namespace

Status writeBuiltInPack(const std::filesystem::path& root) {
    // Thumbnail paths in the index start with the character's id, so each pack has to go into the
    // folder root / id below.
    if (Status s = writeBytes(root / "index.json", packIndexText()); !s) {
        return s;
    }
    for (const BuiltInCharacter& c : builtInCharacters()) {
        if (Status s = writeCharacterPack(root / c.id, c); !s) {
            return s;
        }
    }
    if (Status s = writeBytes(root / "icons" / "tiko-mer-44.png", encodePng(renderIcon())); !s) {
        return s;
    }
    for (const int size : kAppIconSizes) {
        if (Status s = writeBytes(root / appIconFile(size), encodePng(renderAppIcon(size))); !s) {
            return s;
        }
    }
    if (Status s = writeBytes(root / "sounds" / "reminder-chime.wav", encodeWav(reminderChime()));
        !s) {
        return s;
    }
    return writeBytes(root / "sounds" / "alarm-alert.wav", encodeWav(alarmAlert()));
}

namespace {

Status writeSheetsOf(const std::filesystem::path& folder, const BuiltInCharacter& character) {
    const std::vector<AnimationSpec> all = tobbleAnimations();
    constexpr int kCell = 128;
    constexpr int kLabel = 150;
    constexpr int kRow = kCell + 8;
    constexpr int kPerSheet = 9;
    int sheetNo = 0;
    // Nine animations go on a sheet and the last one takes the rest: 20 would give sheets of 9, 9
    // and 2 rows, the last cut to its height.
    for (std::size_t first = 0; first < all.size(); first += kPerSheet) {
        const std::size_t last = std::min(all.size(), first + kPerSheet);
        // The width leaves room for the label and eight frames, 150 + 8 * 132 = 1206 px. A ninth
        // frame in a row would be clipped.
        QImage sheet(kLabel + 8 * (kCell + 4), int(last - first) * kRow, QImage::Format_ARGB32);
        sheet.fill(QColor(0xf3, 0xf1, 0xee));
        QPainter p(&sheet);
        p.setRenderHint(QPainter::Antialiasing);
        QFont font("DejaVu Sans", 13);
        font.setBold(true);
        p.setFont(font);
        for (std::size_t r = first; r < last; ++r) {
            const AnimationSpec& a = all[r];
            const int y = int(r - first) * kRow;
            // Counted over all animations, not per sheet, so the second sheet starts with row 9, a
            // dark one.
            const bool dark = (r % 2) == 1;
            p.fillRect(QRect(0, y, sheet.width(), kRow),
                       dark ? QColor(0x2b, 0x2e, 0x38) : QColor(0xf3, 0xf1, 0xee));
            // Has to be set again for each row, since the guides drawn over the frames leave their
            // own pen behind.
            p.setPen(dark ? Qt::white : Qt::black);
            const QString label =
                QString::fromStdString(a.name + "\n" + std::to_string(a.frameCount) + " fr, " +
                                       std::to_string(a.fps) + " fps" + (a.loop ? ", loop" : ""));
            p.drawText(QRect(8, y + 8, kLabel - 12, kCell), Qt::AlignLeft | Qt::AlignTop, label);
            std::vector<Pose> poses = a.poses;
            // Nothing of its own to show, so it borrows the poses of the animation whose name
            // equals this one's folder, the frames the manifest lists for it.
            if (poses.empty()) {
                for (const AnimationSpec& other : all) {
                    if (other.name == a.folder) {
                        poses = other.poses;
                    }
                }
            }
            for (std::size_t i = 0; i < poses.size(); ++i) {
                const QImage frame = renderFrame(character.look, poses[i]);
                const QRect cell(kLabel + int(i) * (kCell + 4), y + 4, kCell, kCell);
                p.drawImage(cell, frame);
                // Review guides: the hitbox and the ground line.
                p.setPen(QPen(QColor(255, 64, 128, 110), 1));
                p.setBrush(Qt::NoBrush);
                // The same fractions as the manifest's hitbox, scaled to the 128 px cell.
                p.drawRect(QRectF(cell.x() + 0.218 * kCell, cell.y() + 0.05 * kCell, 0.524 * kCell,
                                  0.942 * kCell));
                p.setPen(QPen(QColor(60, 160, 255, 110), 1));
                // Cells are half the frame's size, so the ground line at 250 lies 125 px down.
                p.drawLine(QPointF(cell.x(), cell.y() + 250.0 / 2),
                           QPointF(cell.right(), cell.y() + 250.0 / 2));
            }
        }
        p.end();
        ++sheetNo;
        const auto path =
            folder / (character.id + "-contact-sheet-" + std::to_string(sheetNo) + ".png");
        if (Status s = writeBytes(path, encodePng(sheet)); !s) {
            return s;
        }
    }
    // A few frames at full size, to check the line work.
    {
        // Each number is a zero-based pose index and is used unchecked, so the animation must have
        // more poses than that: "sit" needs at least four. A name that matches no animation leaves
        // its square empty.
        const std::vector<std::pair<std::string, std::size_t>> picks = {
            {"idle", 0},    {"walk", 2},  {"sit", 3},    {"meditate", 1},
            {"reading", 0}, {"bored", 2}, {"coffee", 2}, {"sleep", 0}};
        QImage zoom(4 * 260, 2 * 260, QImage::Format_ARGB32);
        zoom.fill(QColor(0xf3, 0xf1, 0xee));
        QPainter p(&zoom);
        for (std::size_t i = 0; i < picks.size(); ++i) {
            for (const AnimationSpec& a : all) {
                if (a.name == picks[i].first) {
                    // Four squares to a row, each 260 px with a 2 px margin around the 256 px
                    // frame. Pick 5 goes to column 1, row 1, at (262, 262).
                    p.drawImage(QPoint(int(i % 4) * 260 + 2, int(i / 4) * 260 + 2),
                                renderFrame(character.look, a.poses[picks[i].second]));
                }
            }
        }
        p.end();
        return writeBytes(folder / (character.id + "-contact-sheet-zoom.png"), encodePng(zoom));
    }
}

} // namespace

Status writeContactSheets(const std::filesystem::path& folder) {
    const std::vector<BuiltInCharacter> characters = builtInCharacters();
    for (const BuiltInCharacter& c : characters) {
        if (Status s = writeSheetsOf(folder, c); !s) {
            return s;
        }
    }
    // Thumbnails and the icon on light and dark grounds.
    const int half = int(characters.size()) * 134 + 44 + 24;
    // Two equal halves, light and dark, show the same pictures. With two characters a half is 2 *
    // 134 + 44 + 24 = 336 px wide; the height of 140 is a 128 px thumbnail with 6 px above and
    // below.
    QImage extras(2 * half, 140, QImage::Format_ARGB32);
    extras.fill(QColor(0xf3, 0xf1, 0xee));
    QPainter p(&extras);
    p.fillRect(QRect(half, 0, half, 140), QColor(0x2b, 0x2e, 0x38));
    for (int side = 0; side < 2; ++side) {
        int x = side * half + 6;
        for (const BuiltInCharacter& c : characters) {
            p.drawImage(QPoint(x, 6), renderThumbnail(c.look));
            x += 134;
        }
        // x has moved past the last thumbnail by now, to 274 in the light half with two
        // characters, so the icon starts at 280. A top of 48 centres its 44 px in the height of
        // 140.
        p.drawImage(QPoint(x + 6, 48), renderIcon());
    }
    p.end();
    return writeBytes(folder / "contact-sheet-icons.png", encodePng(extras));
}

} // namespace tiko::artgen
