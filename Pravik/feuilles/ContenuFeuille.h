#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

namespace socleva {
class Button;
}

namespace pravik {

class Editeur;

// What the three adjustment sheets have in common: the document's editor, the
// dismiss action of the sheet that shows them, and the two ways out that the
// keyboard reaches (Return applies, Escape cancels).
class ContenuFeuille : public QWidget {
    Q_OBJECT
public:
    explicit ContenuFeuille(Editeur& editeur, QWidget* parent = nullptr) : QWidget(parent), editeur_(editeur) {}

    Editeur& editeur() const { return editeur_; }
    // Closes the sheet; set by the sheet that shows this content.
    std::function<void()> fermer;

    virtual void appliquer() = 0;
    virtual void annuler() = 0;

protected:
    void appelerFermer()
    {
        if (fermer)
            fermer();
    }
    // The sheet's title: Inter 20, weight 400; also the window's title.
    QWidget* titre(const QString& texte);
    // A line of explanation under the title, in the muted text colour.
    static QWidget* note(const QString& texte);
    // "Annuler" (ghost pill) and "Appliquer" (primary pill), wired to the two ways out.
    QList<socleva::Button*> boutonsAnnulerAppliquer();

private:
    Editeur& editeur_;
};

}  // namespace pravik
