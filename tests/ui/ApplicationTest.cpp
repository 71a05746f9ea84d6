// The application object: an exception escaping an event handler is shown
// and the event loop goes on.
#include "BrellocApplication.h"
#include "FigureMenu.h"
#include "MessageBoxes.h"
#include "SaveDialog.h"
#include "UnitBrelloc.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>
#include <stdexcept>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using namespace brelloc;

namespace {

// Counts each QEvent::User it receives and throws from inside event(), so the exception leaves a
// handler that the event loop called.
class ThrowingObject : public QObject {
public:
    int handled = 0;

protected:
    bool event(QEvent* event) override
    {
        // Every other event goes to QObject, so Qt's own events on this object keep working.
        if (event->type() != QEvent::User)
            return QObject::event(event);
        ++handled;
        throw std::runtime_error("The handler failed.");
    }
};

} // namespace

class ApplicationTest : public QObject {
    Q_OBJECT

private slots:
    void exceptionInHandlerIsShownAndLoopGoesOn()
    {
        // The cast holds because main builds a BrellocApplication.
        auto* app = static_cast<BrellocApplication*>(QCoreApplication::instance());
        QStringList shown;
        // The presenter writes into a local, so it is set back to nullptr at the end, before the
        // local is gone.
        app->SetExceptionPresenter([&](const QString& message) { shown << message; });

        ThrowingObject target;
        QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
        QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
        bool loopWentOn = false;
        // Queued after the two posted events. QTRY_VERIFY processes events until this has run, by
        // which time both throws must have been survived.
        QTimer::singleShot(0, [&] { loopWentOn = true; });
        QTRY_VERIFY(loopWentOn);

        // Two handled events and two shown messages mean the first throw did not stop delivery of
        // the second event.
        QCOMPARE(target.handled, 2);
        QCOMPARE(shown, QStringList({"The handler failed.", "The handler failed."}));
        app->SetExceptionPresenter(nullptr);
    }

    // Saving the PicTeX figure to /dev/stdout, a pipe whose reader has gone:
    // the window says why it could not, and goes on.
    void pictexIntoAPipeWithoutReaderFailsWithAMessage()
    {
        TFormBrelloc form;
        form.show();
        std::vector<QString> shown;
        form.SetMessagePresenter([&](QWidget*, MessageKind, const QString& text) { shown.push_back(text); });
        // The dialog adds ".tex"; a link of that name leads to the stream.
        QTemporaryDir folder;
        const QString link = folder.filePath(QStringLiteral("out.tex"));
        QVERIFY(QFile::link(QStringLiteral("/dev/stdout"), link));
        form.SaveDialog1.SetChooser([&](QWidget*, const SaveDialog&) { return std::optional<QString>(link); });
        // Flushed first so that output buffered earlier does not go into the pipe.
        std::fflush(stdout);
        const int savedOut = dup(1);
        int ends[2];
        QVERIFY(savedOut >= 0 && pipe(ends) == 0);
        // The read end is closed at once, so the pipe has no reader and a write into it fails with
        // EPIPE.
        close(ends[0]);
        // File descriptor 1 is now the pipe's write end, which is where the /dev/stdout link
        // leads.
        dup2(ends[1], 1);
        close(ends[1]);
        QTest::mouseClick(form.SpeedButtonCalc, Qt::LeftButton);
        QTest::mouseClick(form.SpeedButtonTex, Qt::LeftButton);
        // The real standard output is put back before the comparison, so later test output is not
        // lost.
        dup2(savedOut, 1);
        close(savedOut);
        QCOMPARE(shown, std::vector<QString>{QStringLiteral("Could not write the file \"%1\": %2.")
                                                 .arg(link, QString::fromLocal8Bit(std::strerror(EPIPE)))});
    }

    // The leftover of a stopped run beside the file is named after the save
    // and kept, whichever of the window's writers saves it.
    void leftoverOfAStoppedRunIsNamed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("PicTeX button") << QStringLiteral("out.tex");
        QTest::newRow("Save figure as") << QStringLiteral("out.svg");
    }

    void leftoverOfAStoppedRunIsNamed()
    {
        QFETCH(QString, name);
        // A child that exits at once and is reaped gives the number of a process that no longer
        // runs, as a stopped earlier run would leave.
        const pid_t gone = fork();
        if (gone == 0)
            _exit(0);
        QVERIFY(gone > 0 && waitpid(gone, nullptr, 0) == gone);
        QTemporaryDir folder;
        const QString path = folder.filePath(name);
        // For out.tex and process 1234 the leftover is ".out.tex.1234-0.bak", beside the file.
        const QString leftover = folder.filePath(QStringLiteral(".%1.%2-0.bak").arg(name).arg(gone));
        QFile backup(leftover);
        QVERIFY(backup.open(QIODevice::WriteOnly));
        backup.write("the only good copy\n");
        backup.close();
        TFormBrelloc form;
        form.show();
        std::vector<std::pair<MessageKind, QString>> shown;
        form.SetMessagePresenter(
            [&](QWidget*, MessageKind kind, const QString& text) { shown.push_back({kind, text}); });
        QTest::mouseClick(form.SpeedButtonCalc, Qt::LeftButton);
        if (name.endsWith(QStringLiteral(".tex"))) {
            form.SaveDialog1.SetChooser([&](QWidget*, const SaveDialog&) { return std::optional<QString>(path); });
            QTest::mouseClick(form.SpeedButtonTex, Qt::LeftButton);
        } else {
            form.Figure->SetChooser([&](QWidget*, int) {
                return std::optional<FigureTarget>(FigureTarget{path, FigureFormat::Svg, 200});
            });
            form.Figure->SaveFigureAs();
        }
        // Exactly one message is expected, a warning naming both files. The leftover is not
        // removed, and the save still happens.
        QCOMPARE(shown.size(), std::size_t(1));
        QCOMPARE(shown[0].first, MessageKind::Warning);
        QCOMPARE(shown[0].second,
                 QStringLiteral("\"%1\" is still there from an earlier run that was stopped while "
                                "writing \"%2\": it may hold the only good copy of that file; look at "
                                "it before removing it.")
                     .arg(leftover, path));
        QVERIFY(QFile::exists(leftover));
        QVERIFY(QFile::exists(path));
    }

    void unknownExceptionsAreNamed()
    {
        QString message;
        try {
            // An int carries no message, so the fixed sentence is expected.
            throw 42;
        } catch (...) {
            message = CurrentExceptionMessage();
        }
        QCOMPARE(message, QStringLiteral("An unknown error occurred."));
    }
};

// The application object is built by hand rather than by QTEST_MAIN so that it is a
// BrellocApplication, which the first test casts to.
int main(int argc, char** argv)
{
    BrellocApplication app(argc, argv);
    ApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ApplicationTest.moc"
