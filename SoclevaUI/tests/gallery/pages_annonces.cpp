// The notice toast with a success (file button, mascot in love), an error and
// a long info, each settled in its shown place.
#include "Planche.h"

#include "SoclevaUI/notices/NoticeToast.h"

#include <QUrl>

using namespace socleva;

namespace {

QWidget* pageToast()
{
    Notices& file = Notices::shared();
    file.success(QStringLiteral("Capture enregistrée"), QStringLiteral("Dans Images › Captures"),
                 QUrl::fromLocalFile(QStringLiteral("/tmp/capture.png")));
    file.error(QStringLiteral("Impossible d’enregistrer le dessin"), QStringLiteral("Le disque est plein."));
    file.info(QStringLiteral("Aucun sujet trouvé"),
              QStringLiteral("Essayez une image où le sujet se détache nettement de l’arrière-plan, ou détourez-le "
                             "à la main avec le lasso."));
    std::vector<QWidget*> toasts;
    for (int i = 0; i < 3; ++i)
        toasts.push_back(new NoticeToast);
    return colonne(toasts, 640);
}

}  // namespace

// The toasts take their notices when the page's window becomes key; the
// gallery then lets the springs and the mascot's love settle.
std::vector<Page> pagesAnnonces() { return {{"toast", pageToast, 2.4}}; }
