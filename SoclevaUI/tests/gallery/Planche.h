#pragma once

#include "SoclevaUI/theme/Color.h"

#include <QDir>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

// One page of the gallery: a name (the PNG file's stem) and how to build its
// widget. The widget is built afresh for each appearance. A page that moves
// when shown is made the active window and given `attente` seconds to settle.
struct Page {
    QString nom;
    std::function<QWidget*()> construire;
    double attente = 0;
};

std::vector<Page> pagesTheme();
std::vector<Page> pagesControles();
std::vector<Page> pagesMascotte();
std::vector<Page> pagesAnnonces();
std::vector<Page> pagesChamps();

// A fixed-size widget painted by a function, on the canvas colour.
class Planche : public QWidget {
public:
    Planche(QSize taille, std::function<void(QPainter&)> dessin);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::function<void(QPainter&)> dessin_;
};

// A page made of real widgets laid out in a column on the canvas colour.
QWidget* colonne(const std::vector<QWidget*>& elements, int largeur = 0);
// A caption in the muted ink, for naming what a row shows.
QWidget* legende(const QString& texte);
// A text in `police` and `couleur`.
QWidget* etiquette(const QString& texte, const QFont& police, const socleva::Color& couleur);

// The folder named by --out (`defaut` when absent), created; nothing, with the
// reason on the error output, when it cannot be.
std::optional<QDir> dossierDeSortie(const QString& defaut);
// Writes the shown widget of page `nom` to <sortie>/<nom>-clair.png or
// -sombre.png. False, with the reason on the error output, when it cannot, when
// the widget has no size, its picture is not of its size or of one colour only
// (nothing drawn), or another page of the run bears the same name.
bool enregistrerPage(QWidget& w, const QDir& sortie, const QString& nom, bool sombre);
