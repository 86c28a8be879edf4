#pragma once

#include "PravikCapture/plateforme/DemandeCapture.h"

#include <memory>

namespace capture {

// The request as a method Capturer() of the assistant's name on the session
// bus; the bus can start the assistant for it through its ".service" file.
class DemandeCaptureDBus final : public DemandeCapture {
public:
    DemandeCaptureDBus();
    ~DemandeCaptureDBus() override;
    pravik::OuvertureInstance ouvrir() override;
    void ecouter(std::function<void()> capturer) override;
    bool transmettre() override;

private:
    class Objet;
    std::unique_ptr<Objet> objet_;
};

}  // namespace capture
