/*
 * Creates window-wide shortcuts that, when asked, first select the grid's current cell again so
 * that a value being typed is committed, and only then run their action; Hint builds the matching
 * tool-tip text.
 */
#include "KeyboardCommands.h"

#include "StringGrid.h"

#include <QShortcut>
#include <QWidget>

namespace brelloc {

KeyboardCommands::KeyboardCommands(QWidget* window, StringGrid* grid)
    : QObject(window), window_(window), grid_(grid)
{
}

QShortcut* KeyboardCommands::Add(const QKeySequence& keys, std::function<void()> action,
                                  bool commitFirst)
{
    auto* shortcut = new QShortcut(keys, window_);
    shortcut->setContext(Qt::WindowShortcut);
    // Holding the key down runs the action once, not once per repeat.
    shortcut->setAutoRepeat(false);
    connect(shortcut, &QShortcut::activated, this, [this, action = std::move(action), commitFirst]() {
        // Selecting the current cell again commits it and selects its text.
        if (commitFirst)
            grid_->SelectCell(grid_->Col(), grid_->Row());
        action();
    });
    return shortcut;
}

QString KeyboardCommands::Hint(const QString& hint, const QKeySequence& keys)
{
    return QStringLiteral("%1 (%2)").arg(hint, keys.toString(QKeySequence::NativeText));
}

} // namespace brelloc
