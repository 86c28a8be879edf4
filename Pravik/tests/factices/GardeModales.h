#pragma once

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

// Fails the running test at once when a modal window opens that the test did
// not announce, and closes that window: a question nobody answers would
// otherwise hold the test in its loop until CTest's timeout. Tests that mean
// to open one (and answer it) call attendreUneModale() first.
class GardeModales : public QObject {
public:
    GardeModales()
    {
        attendues() = 0;
        qApp->installEventFilter(this);
    }
    ~GardeModales() override
    {
        qApp->removeEventFilter(this);
        attendues() = 0;
    }

    // The next modal window to open is the test's own.
    static void attendreUneModale() { ++attendues(); }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        if (evenement->type() != QEvent::Show || !objet->isWidgetType())
            return false;
        auto* fenetre = static_cast<QWidget*>(objet);
        if (!fenetre->isWindow() || !fenetre->isModal())
            return false;
        if (attendues() > 0) {
            --attendues();
            return false;
        }
        // Closed from the modal's own loop: a dialog hidden before its
        // loop has started would leave that loop running.
        QMetaObject::invokeMethod(this, [fenetre = QPointer<QWidget>(fenetre)] { refuser(fenetre); },
                                  Qt::QueuedConnection);
        return false;
    }

private:
    static int& attendues()
    {
        static int n = 0;
        return n;
    }

    static void refuser(QWidget* fenetre)
    {
        if (!fenetre || !fenetre->isVisible())
            return;
        QString texte = fenetre->windowTitle();
        if (const auto* alerte = qobject_cast<QMessageBox*>(fenetre))
            texte += QStringLiteral(" — ") + alerte->text();
        ADD_FAILURE() << "fenêtre modale inattendue : « " << texte.toStdString() << " »";
        // The test has failed: every modal window goes, those it did open
        // included, which would otherwise wait for an answer that will not come.
        while (QWidget* modale = QApplication::activeModalWidget()) {
            if (auto* dialogue = qobject_cast<QDialog*>(modale))
                dialogue->done(QDialog::Rejected);
            else
                modale->close();
            if (modale == QApplication::activeModalWidget())
                break;  // it refused to close
        }
        if (fenetre && fenetre->isVisible())
            fenetre->close();
    }
};
