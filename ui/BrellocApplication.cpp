#include "BrellocApplication.h"

#include "MessageBoxes.h"
#include "PainterCanvas.h"

#include <csignal>
#include <exception>

namespace brelloc {

BrellocApplication::BrellocApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // Where no font is installed, every text (message boxes too) takes the
    // built-in face rather than coming out as empty boxes.
    PainterCanvas::LoadBuiltInFaces();
    // A figure saved to a pipe whose reader has gone (/dev/stdout into
    // "| head") fails with its message like any other write; the signal
    // would end the program.
    std::signal(SIGPIPE, SIG_IGN);
}

bool BrellocApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowException(CurrentExceptionMessage());
    }
    return false;
}

void BrellocApplication::ShowException(const QString& message)
{
    if (presenter_)
        presenter_(message);
    else
        ShowMessageBox(activeWindow(), MessageKind::Error, message);
}

QString CurrentExceptionMessage()
{
    try {
        throw;
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    } catch (...) {
        return QStringLiteral("An unknown error occurred.");
    }
}

} // namespace brelloc
