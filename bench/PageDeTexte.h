#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QString>

#include <iterator>

#include "engine/polices/PolicesEmbarquees.h"

namespace banc {

// The heading of pageDeTexte(), which any reading of it holds.
inline QString enteteDeLaPage()
{
    return QStringLiteral("Compte rendu de la réunion du 14 mars — Weekly meeting notes");
}

// A 1920 × 1080 capture full of text, French then English, with a fixed
// seed: a page in three columns of 36 lines under a menu bar and a heading.
inline QImage pageDeTexte()
{
    moteur::enregistrerPolices();
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(0, 0, 1920, 48, QColor(236, 238, 242));
    p.setPen(QColor(40, 40, 48));
    QFont barre(QStringLiteral("Inter"));
    barre.setPixelSize(15);
    p.setFont(barre);
    p.drawText(24, 30, QStringLiteral("Fichier    Édition    Affichage    Historique    Marque-pages    Outils    Aide"));
    QFont titre(QStringLiteral("Source Serif 4"));
    titre.setPixelSize(34);
    p.setFont(titre);
    p.drawText(60, 110, enteteDeLaPage());
    static const char* const mots[] = {
        "le", "projet", "avance", "selon", "le", "calendrier", "prévu", "et", "les", "équipes", "ont", "livré",
        "the", "release", "is", "ready", "for", "review", "next", "week", "budget", "réunion", "client", "mardi",
        "résultats", "trimestriels", "en", "hausse", "de", "douze", "pour", "cent", "shipping", "invoice",
        "contact", "support", "commande", "numéro", "adresse", "livraison", "questions", "réponses", "notes"};
    QRandomGenerator hasard(2026);  // the same page at every run
    QFont corps(QStringLiteral("Inter"));
    corps.setPixelSize(16);
    p.setFont(corps);
    for (int colonne = 0; colonne < 3; ++colonne)
        for (int ligne = 0; ligne < 36; ++ligne) {
            QString texte;
            while (texte.size() < 58)
                texte += QString::fromUtf8(mots[hasard.bounded(int(std::size(mots)))]) + QLatin1Char(' ');
            p.drawText(60 + colonne * 620, 170 + ligne * 25, texte.trimmed());
        }
    return image;
}

}  // namespace banc
