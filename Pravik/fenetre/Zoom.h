#pragma once

#include <QWidget>
#include <array>

class QToolButton;

namespace socleva {
class Button;
}

namespace pravik {

class Editeur;

// The zoom control of the toolbar: minus, a menu showing the zoom in percent
// (fit to the window, or one of five presets), plus. It keeps no state: the
// label follows the tool settings' zoom, whatever changed it.
class Zoom : public QWidget {
    Q_OBJECT
public:
    static constexpr std::array<double, 17> paliersZoom{0.05, 0.1, 0.25, 0.33, 0.5, 0.67, 1,  1.5, 2,
                                                        3,    4,   6,    8,    12,  16,   24, 32};
    static constexpr std::array<double, 5> prereglagesZoom{0.25, 0.5, 1, 2, 4};

    Zoom(Editeur& editeur, QWidget* parent = nullptr);

    // The step below (above) a magnification, within the scroll view's
    // limits; a magnification within 0.001 of a step counts as that step.
    static double palierArriere(double grossissement, double minimum);
    static double palierAvant(double grossissement, double maximum);
    // "67 %": rounded for the label, truncated for a preset's item.
    static QString etiquetteZoom(double zoom);
    static QString libellePourcentage(double valeur);

    // One step out (in) on the editor's canvas: the minus and plus buttons, and
    // the View menu's items.
    static void zoomArriere(Editeur& editeur);
    static void zoomAvant(Editeur& editeur);

    QToolButton* menu() const { return menu_; }

private:
    void suivreZoom();

    Editeur& editeur_;
    socleva::Button* moins_;
    QToolButton* menu_;
    socleva::Button* plus_;
};

}  // namespace pravik
