/*
 * Turns the interface's colour tokens into the palette of Qt's own widgets and keeps it applied to
 * the application. The tokens are first resolved for one appearance, and the button, highlight and
 * disabled text colours are flattened to opaque ones over the colour they lie on. These then fill
 * the palette's roles, general ones before the disabled exceptions. The palette is set once at
 * once, then rebuilt from scratch each time the appearance signals a change.
 */
#include "SoclevaUI/theme/QtPalette.h"

#include "SoclevaUI/theme/Appearance.h"
#include "SoclevaUI/theme/Color.h"

#include <QApplication>

namespace socleva {

namespace {

// `dessus` laid over the opaque `dessous`.
QColor composer(const QColor& dessus, const QColor& dessous)
{
    // Each channel is a weighted mean and the result is opaque: black at alpha 0.1 over white
    // gives 0.9 in each channel.
    const double a = dessus.alphaF();
    const auto canal = [a](double haut, double bas) { return haut * a + bas * (1 - a); };
    return QColor::fromRgbF(float(canal(dessus.redF(), dessous.redF())), float(canal(dessus.greenF(), dessous.greenF())),
                            float(canal(dessus.blueF(), dessous.blueF())));
}

}  // namespace

QPalette qtWidgetsPalette(bool dark)
{
    const QColor page = Color::canvas().resolve(dark), champ = Color::surface().resolve(dark),
                          bouton = composer(Color::hairline().resolve(dark), page), encre = Color::ink().resolve(dark),
                 discret = Color::inkMuted().resolve(dark);
    // The bevels and frames (light, mid, dark, shadow) follow the button colour.
    QPalette p(bouton, page);
    p.setColor(QPalette::Window, page);
    p.setColor(QPalette::Base, champ);
    p.setColor(QPalette::AlternateBase, page);
    p.setColor(QPalette::ToolTipBase, champ);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText,
                      QPalette::HighlightedText, QPalette::BrightText})
        p.setColor(role, encre);
    p.setColor(QPalette::PlaceholderText, discret);
    // Flattened over the field colour, since selections are mostly shown inside fields and lists.
    p.setColor(QPalette::Highlight, composer(Color::accentWash().resolve(dark), champ));
    p.setColor(QPalette::Link, Color::brandAccent().resolve(dark));
    p.setColor(QPalette::LinkVisited, Color::brandAccent().resolve(dark));
    const QColor eteint = composer(Color::ink().opacity(0.4).resolve(dark), page);
    // Must follow the calls above: setColor without a group writes to every group, the disabled
    // one included, and would undo these.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText})
        p.setColor(QPalette::Disabled, role, eteint);
    p.setColor(QPalette::Disabled, QPalette::Base, page);
    p.setColor(QPalette::Disabled, QPalette::Button, page);
    return p;
}

void dressQtWidgets()
{
    const auto habiller = [] { QApplication::setPalette(qtWidgetsPalette(Appearance::shared().dark())); };
    habiller();
    // With qApp as context the connection ends with the application object, which must exist
    // before this call.
    QObject::connect(&Appearance::shared(), &Appearance::changed, qApp, habiller);
}

}  // namespace socleva
