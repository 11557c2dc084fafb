#pragma once

#include "support/scratch_dir.h"

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tiko::test {

// Markup of the kinds a reply, an error text or a name from another program can carry: bold,
// a huge font, a link and an image tag naming a local file. The file is a real picture in one
// colour no style of ours uses, so a label that rendered the tag would show that colour.
class PlantedMarkup {
public:
    PlantedMarkup() {
        QImage picture(48, 48, QImage::Format_RGB32);
        picture.fill(kProbeColour);
        const QString file = QString::fromStdString((dir_ / "probe.png").string());
        EXPECT_TRUE(picture.save(file));
        text_ =
            "<b>bold</b> <font size=100>big</font> <a href=\"https://example.invalid/\">link</a>"
            " <img src=\"file://" +
            file.toStdString() + "\"> " + kEnd;
    }

    // The planted text, ending in a marker that finds the labels showing it.
    const std::string& text() const { return text_; }

    // Every label under `root` that shows the planted text (or part of it).
    std::vector<QLabel*> labelsShowing(QWidget& root) const {
        std::vector<QLabel*> found;
        for (QLabel* label : root.findChildren<QLabel*>()) {
            if (label->text().contains(QString::fromUtf8(kEnd))) {
                found.push_back(label);
            }
        }
        return found;
    }

    // The label shows the text as written: its tags are in its text, it never reads it as rich
    // text, and nothing of the picture the image tag names reaches the screen.
    void expectShownLiterally(QLabel* label) const {
        ASSERT_NE(label, nullptr);
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        EXPECT_TRUE(label->text().contains(QStringLiteral("<b>bold</b>")));
        EXPECT_TRUE(label->text().contains(QStringLiteral("<img src=")));
        const QImage shown = label->grab().toImage();
        ASSERT_FALSE(shown.isNull());
        EXPECT_FALSE(holdsProbeColour(shown)) << "the label drew the planted image";
    }

private:
    static bool holdsProbeColour(const QImage& image) {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y).rgb() == QColor(kProbeColour).rgb()) {
                    return true;
                }
            }
        }
        return false;
    }

    static constexpr QRgb kProbeColour = 0xFFFF00FF;
    static constexpr const char* kEnd = "(planted)";
    ScratchDir dir_;
    std::string text_;
};

} // namespace tiko::test
