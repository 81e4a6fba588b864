// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>

class QTranslator;

namespace tovrin::gui {

// Qt's own texts (the buttons of its boxes, its file dialogs) in the window's language:
// Qt's Chinese translation while the window is Chinese, its English texts otherwise.
class QtTranslation {
public:
    QtTranslation();
    ~QtTranslation();

    void Follow(bool english);

private:
    std::unique_ptr<QTranslator> m_chinese;
    bool m_installed = false;
};

}  // namespace tovrin::gui
