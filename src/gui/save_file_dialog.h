// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QFileDialog>

namespace tovrin::gui {

// The save dialog. A name typed without one of the offered extensions is written with
// the chosen type's extension: whether to replace an existing file is asked of that
// name, the file that will be written.
class SaveFileDialog : public QFileDialog {
    Q_OBJECT
public:
    SaveFileDialog(const QStringList& filters, QWidget* parent);

    void accept() override;
    // The file that will be written: the name as typed, completed as above.
    QString ChosenFile() const;

private:
    QString WithExtension(const QString& path) const;
    bool MayReplace(const QString& path);
};

}  // namespace tovrin::gui
