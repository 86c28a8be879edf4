/*
 * A borderless multi-line text editor that draws its own rounded frame and leaves undo to the
 * document. Return validates the text by emitting valide, while Shift or Alt with Return breaks
 * the line. Its margins follow the magnification passed to setGrossissement, which has to be
 * called again whenever that changes.
 */
#include "Pravik/PravikToile/toile/ChampTexte.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTextDocument>
#include <cmath>

namespace pravik {

namespace {

bool annulationOuRetablissement(const QKeyEvent& evenement)
{
    return evenement.matches(QKeySequence::Undo) || evenement.matches(QKeySequence::Redo);
}

}  // namespace

ChampTexte::ChampTexte(QWidget* parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUndoRedoEnabled(false);
    setTabChangesFocus(true);
    setFrameShape(QFrame::NoFrame);
    // Qt's default document margin would add to the viewport margins and shift the text.
    document()->setDocumentMargin(0);
    setPlaceholderText(tr("Texte"));
    setAttribute(Qt::WA_MacShowFocusRect, false);
}

void ChampTexte::setGrossissement(double grossissement)
{
    // Rounded to whole pixels, as viewport margins are integers.
    const int x = int(std::lround(retraitX * grossissement)), y = int(std::lround(retraitY * grossissement));
    setViewportMargins(x, y, x, y);
}

bool ChampTexte::event(QEvent* evenement)
{
    // Only the frame widget's own paint arrives here; the text is painted through the viewport's
    // events.
    if (evenement->type() == QEvent::Paint) {
        // A rounded field, its border in the margins around the text.
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(palette().color(QPalette::Mid), 1));
        p.setBrush(palette().color(QPalette::Base));
        // Half a pixel inwards, the 1-wide pen covers whole pixels: a width of 100 is outlined
        // from 0.5 to 99.5.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        return true;
    }
    // The field would take Ctrl+Z for its own history; the document's undo
    // command must get it, to commit the text and then undo.
    if (evenement->type() == QEvent::ShortcutOverride &&
        annulationOuRetablissement(*static_cast<QKeyEvent*>(evenement))) {
        // Left ignored, the key goes on to shortcut matching; the base class would accept it and
        // receive it as typing.
        evenement->ignore();
        return true;
    }
    return QPlainTextEdit::event(evenement);
}

void ChampTexte::keyPressEvent(QKeyEvent* evenement)
{
    const bool retour = evenement->key() == Qt::Key_Return || evenement->key() == Qt::Key_Enter;
    const bool nouvelleLigne = evenement->modifiers() & (Qt::ShiftModifier | Qt::AltModifier);
    if (retour && !nouvelleLigne) {
        emit valide();
        return;
    }
    if (retour) {
        insertPlainText(QStringLiteral("\n"));
        return;
    }
    if (evenement->key() == Qt::Key_Escape)
        return;
    QPlainTextEdit::keyPressEvent(evenement);
}

}  // namespace pravik
