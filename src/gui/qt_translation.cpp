// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tovrin::gui {

// Without Qt's translations installed, its texts stay English: the window still works.
QtTranslation::QtTranslation() : m_chinese(std::make_unique<QTranslator>()) {
    // Looks up Qt's base-module Chinese catalog by locale in Qt's translations folder. When it is
    // not found, the translator is dropped, and Follow then does nothing.
    if (!m_chinese->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        m_chinese.reset();
}

// Removes the translator from the application before the unique_ptr destroys it.
QtTranslation::~QtTranslation() { Follow(true); }

void QtTranslation::Follow(bool english) {
    // Returns early when the language is unchanged, so each change installs or removes the
    // translator exactly once.
    if (!m_chinese || m_installed == !english) return;
    m_installed = !english;
    if (m_installed)
        QCoreApplication::installTranslator(m_chinese.get());
    else
        QCoreApplication::removeTranslator(m_chinese.get());
}

}  // namespace tovrin::gui
