// The mascot in its states, drawn frozen: normal, love, blink, happy, in the
// middle of a jump, and on a sky gradient.
#include "Planche.h"

#include "SoclevaUI/mascot/Bulle.h"
#include "SoclevaUI/theme/Color.h"
#include "SoclevaUI/theme/Type.h"

#include <QPainter>

using namespace socleva;

namespace {

// One column of the sheet. Without a value in ciel, the mascot is painted with no sky colours.
struct Etat {
    QString nom;
    Bulle::Look look;
    std::optional<std::vector<Color>> ciel;
};

QWidget* pageMascotte()
{
    // Each look starts as a copy of another and changes only what sets it apart. The order
    // matters: heureux copies amour after its gaze and mood amount are set, so it keeps both and
    // replaces only the mood.
    Bulle::Look normal;
    Bulle::Look amour;
    amour.gaze = {0, 0};
    amour.moodAmount = 1;
    Bulle::Look clin = normal;
    clin.lid = 0.12;
    Bulle::Look heureux = amour;
    heureux.mood = Bulle::Mood::happy;
    Bulle::Look saut = normal;
    // Samples the jump at a fixed time, 0.3 s in, which gives a still pose without any clock.
    saut.pose = Bulle::jumpCurve(Bulle::JumpKind::drop, 0.3);
    Bulle::Look ecrase = normal;
    ecrase.pose = Bulle::jumpCurve(Bulle::JumpKind::hop, 0.1);
    const std::vector<Color> ciel{Color(Tokens::ThemedColor{Tokens::RGB(0xFFD1E8u), Tokens::RGB(0x3B2A5Cu)}),
                                  Color(Tokens::ThemedColor{Tokens::RGB(0xC9B8FFu), Tokens::RGB(0x23305Eu)}),
                                  Color(Tokens::ThemedColor{Tokens::RGB(0x9EDCFFu), Tokens::RGB(0x0F1E3Fu)})};
    const std::vector<Etat> etats{
        {"normal", normal, std::nullopt},   {"amour", amour, std::nullopt},
        {"clin d’œil", clin, std::nullopt}, {"heureux", heureux, std::nullopt},
        {"saut (0,3 s)", saut, std::nullopt}, {"élan (0,1 s)", ecrase, std::nullopt},
        {"ciel, 3 couleurs", normal, ciel}};
    const double colonne = 120;
    // Seven states give 7 × 120 + 20 = 860 points of width. The states are copied into the
    // painter, which runs after this function returns.
    return new Planche(QSize(int(colonne * etats.size()) + 20, 250), [etats, colonne](QPainter& p) {
        for (std::size_t i = 0; i < etats.size(); ++i) {
            const double x = 10 + i * colonne;
            p.setFont(brumelFont(11, 500));
            p.setPen(Color::inkMuted().resolve());
            p.drawText(QRectF(x, 12, colonne, 20), Qt::AlignHCenter, etats[i].nom);
            // Each look is drawn at 80 and at 40 points, both centred in the column: for i = 2, x
            // is 250 and the bodies start at 270 and 290. The space above each leaves room for the
            // jump.
            Bulle::paint(p, QRectF(x + (colonne - 80) / 2, 80, 80, 80), 80, MascotBody::round(), etats[i].ciel,
                         etats[i].look);
            Bulle::paint(p, QRectF(x + (colonne - 40) / 2, 190, 40, 40), 40, MascotBody::round(), etats[i].ciel,
                         etats[i].look);
        }
    });
}

}  // namespace

std::vector<Page> pagesMascotte() { return {{"mascotte", pageMascotte}}; }
