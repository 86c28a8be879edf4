/*
 * Keeps the text being edited apart from the caller's value and reconciles the two through
 * callbacks. Return, loss of focus, hiding and destruction all lead to finishEditing(), which
 * commits a text that differs; typing goes through texteChange(). Once constructed, valeur_
 * changes only in setValue(), so a commit leaves it as it was until the caller answers. The editor
 * is filled when the field is shown, not at construction.
 */
#include "SoclevaUI/fields/CommitField.h"

#include "SoclevaUI/fields/BrumelField.h"
#include "SoclevaUI/theme/Type.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace socleva {

namespace {

// Equal under Unicode canonical equivalence, as the user reads them.
bool memeTexte(const QString& a, const QString& b)
{
    // An "é" typed as one code point equals "e" followed by a combining accent; the plain
    // comparison first spares normalising identical strings.
    return a == b || a.normalized(QString::NormalizationForm_D) == b.normalized(QString::NormalizationForm_D);
}

}  // namespace

CommitField::CommitField(QString title, QString value, std::optional<QString> prompt, Qt::Orientation axis, bool live,
                         std::function<void()> endEdit, Commit commit, QWidget* parent)
    : QWidget(parent), valeur_(std::move(value)), live_(live), finEdition_(std::move(endEdit)),
      commit_(std::move(commit))
{
    const QString indication = prompt.value_or(title);
    QWidget* editeur;
    if (axis == Qt::Horizontal) {
        auto* ligne = new QLineEdit;
        ligne->setPlaceholderText(indication);
        connect(ligne, &QLineEdit::textChanged, this, &CommitField::texteChange);
        connect(ligne, &QLineEdit::returnPressed, this, &CommitField::finishEditing);
        editeur = ligne;
    } else {
        auto* zone = new QPlainTextEdit;
        zone->setPlaceholderText(indication);
        zone->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        zone->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        zone->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        zone->setTabChangesFocus(true);
        zone->document()->setDocumentMargin(0);
        connect(zone, &QPlainTextEdit::textChanged, this, &CommitField::texteChange);
        // QPlainTextEdit has no returnPressed signal, so Return is caught in eventFilter(), which
        // is installed on this kind of editor only.
        zone->installEventFilter(this);
        editeur = zone;
    }
    brumelText(editeur, 13, 400);
    editeur->setAccessibleName(title);
    habit_ = new BrumelField(editeur);
    connect(habit_, &BrumelField::focusChanged, this, [this](bool focus) {
        if (!focus)
            finishEditing();
    });

    etiquette_ = new QLabel(title);
    brumelText(etiquette_, 13, 400);
    etiquette_->setBuddy(editeur);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(etiquette_);
    l->addWidget(habit_, 1);
    if (auto* zone = qobject_cast<QPlainTextEdit*>(editeur)) {
        // Wrapping changes with the width as well as with typing, so the height follows the
        // document's layout rather than textChanged.
        connect(zone->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                &CommitField::ajusterHauteur);
        ajusterHauteur();
    }
}

void CommitField::alignLabels(const QList<CommitField*>& champs)
{
    // Two passes, since the widest title must be known first: hints of 40, 72 and 55 give every
    // label a width of 72.
    int colonne = 0;
    for (const CommitField* c : champs)
        colonne = std::max(colonne, c->etiquette_->sizeHint().width());
    for (CommitField* c : champs) {
        c->etiquette_->setFixedWidth(colonne);
        c->etiquette_->setAlignment(Qt::AlignRight | Qt::AlignTop);
        // The title's line level with the field's first, below its padding.
        c->etiquette_->setContentsMargins(0, 7, 0, 0);
        c->layout()->setAlignment(c->etiquette_, Qt::AlignTop);
    }
}

CommitField::CommitField(QString title, QString value, Commit commit, QWidget* parent)
    : CommitField(std::move(title), std::move(value), std::nullopt, Qt::Horizontal, false, {}, std::move(commit), parent)
{
}

// A field destroyed while on screen leaves it: its edit ends and nothing typed is lost.
CommitField::~CommitField()
{
    // A field never shown still has an empty editor, and ending its edit would commit that over
    // the value. A hidden one has already ended its edit in hideEvent().
    if (isVisible())
        finishEditing();
}

QWidget* CommitField::editor() const { return habit_->editor(); }
bool CommitField::focused() const { return habit_->focused(); }

QString CommitField::text() const
{
    if (auto* ligne = qobject_cast<QLineEdit*>(editor()))
        return ligne->text();
    return static_cast<QPlainTextEdit*>(editor())->toPlainText();
}

void CommitField::definirTexte(const QString& texte)
{
    // An identical text is left alone, because setting it again would move the cursor and drop the
    // undo history.
    if (texte == text())
        return;
    if (auto* ligne = qobject_cast<QLineEdit*>(editor()))
        ligne->setText(texte);
    else
        static_cast<QPlainTextEdit*>(editor())->setPlainText(texte);
}

void CommitField::setValue(const QString& value)
{
    if (value == valeur_)
        return;
    // Stored even while focused, so the end of the edit compares with the newest value: with "AB"
    // typed, a new value "C" leaves "AB" in place, and "AB" is then committed.
    valeur_ = value;
    if (!focused())
        definirTexte(valeur_);
}

void CommitField::texteChange()
{
    // The focus test keeps texts set by the program from being committed as typing.
    if (live_ && focused() && !memeTexte(text(), valeur_))
        commit_(text());
}

void CommitField::finishEditing()
{
    // If a live commit of "abc" was answered by setValue("abc"), nothing differs here and only
    // finEdition_ runs. It runs after the commit, and even when nothing was typed.
    if (!memeTexte(text(), valeur_))
        commit_(text());
    if (live_ && finEdition_)
        finEdition_();
}

// Shown by the program (not a window coming back from the dock): the field
// starts from the caller's value.
void CommitField::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!e->spontaneous())
        definirTexte(valeur_);
}

void CommitField::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    if (!e->spontaneous())
        finishEditing();
}

// In the growing field, Return ends the edit; with Shift or Alt it starts a new line.
bool CommitField::eventFilter(QObject* objet, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* touche = static_cast<QKeyEvent*>(e);
        if (touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter) {
            // insertPlainText() also replaces a selection, as typing would.
            if (touche->modifiers() & (Qt::ShiftModifier | Qt::AltModifier))
                static_cast<QPlainTextEdit*>(editor())->insertPlainText(QStringLiteral("\n"));
            else
                finishEditing();
            // Consumed in both cases, or the editor would add a line break of its own.
            return true;
        }
    }
    return QWidget::eventFilter(objet, e);
}

void CommitField::ajusterHauteur()
{
    auto* zone = static_cast<QPlainTextEdit*>(editor());
    // QPlainTextEdit's document layout gives its height in lines, not pixels. Three lines with a
    // spacing of 16 make 3 * 16 + 4 = 52; an empty text still counts as one line.
    const int lignes = std::max(1, int(zone->document()->size().height()));
    const int hauteur = lignes * zone->fontMetrics().lineSpacing() + 4;
    // Setting the height can lay the document out again and call back here, so an unchanged height
    // stops the cycle. The minimum is tested too, as a height may match without being fixed yet.
    if (zone->height() != hauteur || zone->minimumHeight() != hauteur)
        zone->setFixedHeight(hauteur);
}

}  // namespace socleva
