/*
 * Holds the light or dark choice and the reduce-motion wish for the process, in one shared object.
 * The constructor takes each value from its environment variable if that is set to a known word,
 * otherwise from the settings portal over the session bus. Later portal signals arrive in
 * reglageChange(), which updates the matching field and ends in annoncer(), as do the two setters.
 * A value fixed by the environment is never overwritten by the portal.
 */
#include "SoclevaUI/theme/Appearance.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QWidget>

#include <optional>

namespace socleva {

namespace {

const char* const servicePortail = "org.freedesktop.portal.Desktop";
const char* const cheminPortail = "/org/freedesktop/portal/desktop";
const char* const interfaceReglages = "org.freedesktop.portal.Settings";

// Unwraps the nested variants the portal answers with.
QVariant deballer(QVariant v)
{
    // The loop peels every layer: with a variant inside a variant, one pass would leave a
    // QDBusVariant that toUInt() or toBool() cannot read.
    while (v.canConvert<QDBusVariant>() && v.userType() == qMetaTypeId<QDBusVariant>())
        v = v.value<QDBusVariant>().variant();
    return v;
}

// One setting read from the portal, or an invalid value (no bus, no portal,
// unknown key). The short timeout keeps launch quick on desktops without one.
QVariant lireReglage(const QString& espace, const QString& cle)
{
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return {};
    auto appel = QDBusMessage::createMethodCall(servicePortail, cheminPortail, interfaceReglages,
                                                QStringLiteral("Read"));
    appel << espace << cle;
    // Blocks the calling thread for up to 500 ms. The constructor may do two such reads, so a
    // silent portal can cost about one second.
    const QDBusMessage reponse = bus.call(appel, QDBus::Block, 500);
    if (reponse.type() != QDBusMessage::ReplyMessage || reponse.arguments().isEmpty())
        return {};
    return deballer(reponse.arguments().constFirst());
}

// color-scheme: 1 prefers dark, 2 prefers light, 0 no preference (light).
bool sombreSelonSchema(const QVariant& v) { return v.isValid() && v.toUInt() == 1; }

// Three outcomes: " Dark " is trimmed and lowered to "dark" and gives true, "light" gives false,
// and an unset or unknown value gives nullopt, which leaves the choice to the portal. The words
// passed in must be lower case to match.
std::optional<bool> booleenImpose(const char* variable, const char* vrai, const char* faux)
{
    const QByteArray v = qgetenv(variable).trimmed().toLower();
    if (v == vrai)
        return true;
    if (v == faux)
        return false;
    return std::nullopt;
}

}  // namespace

Appearance& Appearance::shared()
{
    // Allocated once and never deleted, so the reference stays valid even while other statics are
    // destroyed at exit.
    static Appearance* unique = new Appearance;
    return *unique;
}

Appearance::Appearance()
{
    const auto sombre = booleenImpose("SOCLEVA_COLOR_SCHEME", "dark", "light");
    const auto reduire = booleenImpose("SOCLEVA_REDUCE_MOTION", "1", "0");
    // Both flags must be set before suivrePortail(), which reads them to decide what to ask. With
    // both variables set, the bus is not contacted at all.
    darkImpose_ = sombre.has_value();
    reduceImpose_ = reduire.has_value();
    if (!darkImpose_ || !reduceImpose_)
        suivrePortail();
    if (sombre)
        dark_ = *sombre;
    if (reduire)
        reduceMotion_ = *reduire;
}

void Appearance::suivrePortail()
{
    if (!darkImpose_)
        dark_ = sombreSelonSchema(
            lireReglage(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme")));
    if (!reduceImpose_) {
        const QVariant anim =
            lireReglage(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"));
        // The portal's sense is inverted: animations disabled means reduce motion. No answer
        // counts as animations enabled.
        reduceMotion_ = anim.isValid() && !anim.toBool();
    }
    QDBusConnection::sessionBus().connect(servicePortail, cheminPortail, interfaceReglages,
                                          QStringLiteral("SettingChanged"), this,
                                          SLOT(reglageChange(QString, QString, QDBusVariant)));
}

void Appearance::reglageChange(const QString& espace, const QString& cle, const QDBusVariant& valeur)
{
    const QVariant v = deballer(valeur.variant());
    // The signal can carry other settings too; those match neither branch and cause no repaint.
    if (!darkImpose_ && espace == QLatin1String("org.freedesktop.appearance")
        && cle == QLatin1String("color-scheme")) {
        dark_ = sombreSelonSchema(v);
        annoncer();
    } else if (!reduceImpose_ && espace == QLatin1String("org.gnome.desktop.interface")
               && cle == QLatin1String("enable-animations")) {
        reduceMotion_ = !v.toBool();
        annoncer();
    }
}

// Leaves darkImpose_ alone, so a later portal change can still replace this value.
void Appearance::setDark(bool dark)
{
    dark_ = dark;
    annoncer();
}

void Appearance::setReduceMotion(bool reduce)
{
    reduceMotion_ = reduce;
    annoncer();
}

// Colours are resolved when painting, so a repaint is all a change needs.
void Appearance::annoncer()
{
    emit changed();
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        for (QWidget* w : QApplication::allWidgets())
            w->update();
}

}  // namespace socleva
