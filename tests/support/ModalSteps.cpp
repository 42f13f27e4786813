// See ModalSteps.h.
#include "ModalSteps.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

int ExecWith(QDialog& Dialog, const std::function<void()>& Steps)
{
    auto Running = std::make_shared<bool>(true);
    QTimer::singleShot(0, &Dialog, [&Dialog, Steps, Running] {
        Steps();
        while (auto* Open = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            if (Open == &Dialog) break;
            Open->reject();
        }
        // A loop still running now (a failed check, or a dialog ended while it was still
        // being shown, before its loop began) is ended from inside the loop. Only hiding a
        // visible dialog ends its loop, hence the show.
        QTimer::singleShot(0, &Dialog, [&Dialog, Running] {
            if (!*Running) return;
            Dialog.show();
            Dialog.done(kLeftOpen);
        });
    });
    const int Result = Dialog.exec();
    *Running = false;
    return Result;
}

TMessageBoxAnswerer::TMessageBoxAnswerer(QMessageBox::StandardButton Answer) : Answer(Answer)
{
    qApp->installEventFilter(this);
}

TMessageBoxAnswerer::~TMessageBoxAnswerer() { qApp->removeEventFilter(this); }

bool TMessageBoxAnswerer::eventFilter(QObject* Watched, QEvent* Event)
{
    auto* Box = qobject_cast<QMessageBox*>(Watched);
    if (Box && Event->type() == QEvent::Show && !Event->spontaneous()) {
        ++Count;
        Caption = Box->windowTitle();
        Text = Box->text();
        Icon = Box->icon();
        Buttons = Box->standardButtons();
        DefaultButton = Box->standardButton(Box->defaultButton());
        // Answer once the box's own loop runs, as a person would.
        QTimer::singleShot(0, Box, [Box, Answer = this->Answer] {
            if (QAbstractButton* button = Box->button(Answer))
                button->click();
            else
                QTest::keyClick(Box, Qt::Key_Escape);
        });
    }
    return QObject::eventFilter(Watched, Event);
}
