#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace socleva {

class BrumelField;

// A labelled text field that edits a copy of a string its caller owns, and
// hands the edited text back through `commit` when an edit ends: Return, loss
// of keyboard focus, or the field leaving the screen, only when the text differs
// from the caller's value (texts that differ only in Unicode normalisation are
// the same). In live mode it also commits every change typed while focused, and
// runs `endEdit` at the end of each edit. Between edits the field follows the
// caller's value; while the user types, changes of the value are ignored.
// The caller feeds the outcome of a commit back through setValue(). Hiding the
// field, closing its window or destroying the field while it is on screen ends
// the edit too, so `commit` may run from the destructor: what it touches must
// outlive the field.
class CommitField : public QWidget {
public:
    using Commit = std::function<void(const QString&)>;

    // Horizontal: one line that scrolls sideways. Vertical: wraps and grows
    // downwards (Return ends the edit; Shift or Alt with Return starts a line).
    CommitField(QString title, QString value, std::optional<QString> prompt, Qt::Orientation axis, bool live,
                std::function<void()> endEdit, Commit commit, QWidget* parent = nullptr);
    CommitField(QString title, QString value, Commit commit, QWidget* parent = nullptr);
    ~CommitField() override;

    // Lays the fields of one form out in columns: their titles in one label
    // column as wide as the widest, aligned to its trailing edge and to the
    // fields' first line, the fields beside it.
    static void alignLabels(const QList<CommitField*>& champs);

    void setValue(const QString& value);
    const QString& value() const { return valeur_; }
    QString text() const;  // the text being edited
    bool focused() const;
    QWidget* editor() const;
    BrumelField* chrome() const { return habit_; }
    QLabel* label() const { return etiquette_; }

protected:
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void finishEditing();
    void definirTexte(const QString& texte);
    void texteChange();
    void ajusterHauteur();

    QString valeur_;
    bool live_;
    std::function<void()> finEdition_;
    Commit commit_;
    QLabel* etiquette_;
    BrumelField* habit_ = nullptr;
};

}  // namespace socleva
