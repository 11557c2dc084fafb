#pragma once

#include "ui/settings/avatars/still_importer.h"

#include <QFrame>
#include <QPixmap>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tiko::ui::settings_view {

// "Add your own avatar": the name, one line per mood with its preview and file chooser, and
// Save / Cancel. Files are read here, as they are, and handed to the importer.
class StillImporterView final : public QFrame {
    Q_OBJECT
public:
    StillImporterView(settings_avatars::StillImporterPorts ports, std::function<void()> cancel,
                      QWidget* parent);
    ~StillImporterView() override;

    // Where the keyboard starts when the importer opens.
    QWidget* firstField() const;
    // Reads the file at `path` for the still slot `slot`, as choosing it in the dialog does.
    void chooseFile(const std::string& slot, const QString& path);

private:
    struct Line {
        QLabel* preview;
        QLabel* file;
        QPushButton* choose;
    };
    void draw();

    settings_avatars::StillImporter importer_;
    std::function<void()> unsubscribe_;
    QLineEdit* name_;
    std::map<std::string, Line> lines_;
    std::map<std::string, QPixmap> previews_;
    QLabel* error_;
    QPushButton* save_;
};

} // namespace tiko::ui::settings_view
