#pragma once

// Fakes of the desktop's side of the assistant: the shortcut, the tray, the
// request channel and the displays.
#include "PravikCapture/plateforme/DemandeCapture.h"
#include "PravikCapture/plateforme/Ecrans.h"
#include "PravikCapture/plateforme/Plateau.h"
#include "PravikCapture/plateforme/RaccourciGlobal.h"

#include <QGuiApplication>
#include <QMenu>

#include <functional>

struct FauxRaccourci final : capture::RaccourciGlobal {
    int statut = 0;
    int inscriptions = 0;
    std::function<void()> presse;
    int inscrire(std::function<void()> f) override
    {
        ++inscriptions;
        if (statut == 0)
            presse = std::move(f);
        return statut;
    }
};

struct FauxPlateau final : capture::Plateau {
    QIcon icone;
    QString infobulle;
    QMenu* menu = nullptr;
    void installer(const QIcon& i, const QString& texte, QMenu* m) override
    {
        icone = i;
        infobulle = texte;
        menu = m;
    }
};

struct FausseDemande final : capture::DemandeCapture {
    std::function<void()> capturer;
    pravik::OuvertureInstance ouvrir() override { return pravik::OuvertureInstance::ouverte; }
    void ecouter(std::function<void()> f) override { capturer = std::move(f); }
    bool transmettre() override { return false; }
};

// Every photo is `image` on the primary display, with what `dessus` paints
// over it at that moment (the windows shown, as a display would); `echec`
// makes photographing fail.
struct FauxEcrans final : capture::Ecrans {
    QImage image;
    std::function<void(QImage&)> dessus;
    std::vector<capture::FenetreVisible> fenetres;
    QString echec;
    int photographies = 0;
    std::vector<std::optional<QString>> demandes;

    FauxEcrans()
    {
        const QSize taille = QGuiApplication::primaryScreen()->geometry().size();
        image = QImage(taille, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(200, 100, 50));
    }
    Photos photographier(const std::optional<QString>& seulement) override
    {
        ++photographies;
        demandes.push_back(seulement);
        if (!echec.isEmpty())
            return echec;
        QImage photo = image;
        if (dessus)
            dessus(photo);
        return std::vector<capture::PhotoEcran>{{QGuiApplication::primaryScreen(), photo, fenetres}};
    }
    // A window whose identifier is 0 has gone since the photo.
    Fenetre capturerFenetre(const capture::FenetreVisible& f, double echelle) override
    {
        if (f.fenetre == 0)
            return QStringLiteral("la fenêtre a été fermée.");
        return image.copy(QRect(f.cadre.topLeft() * echelle, f.cadre.size() * echelle));
    }
    int captures = 0;  // captures ended
    void terminerCapture() override { ++captures; }
};
