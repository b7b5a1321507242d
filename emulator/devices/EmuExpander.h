#pragma once

#include "emulator/kernel/Target.h"
#include "emulator/machine/Model.h"
#include "emulator/replies/CsmiBlocks.h"

#include <functional>

namespace Emu {

// An expander of an adapter's SAS fabric, answering SMP: REPORT GENERAL with its phy count,
// DISCOVER with what each phy reaches (the fabric tells it, by phy).
class EmuExpander : public Target {
public:
    typedef std::function<Smp::Discovered(const Model::Expander&, unsigned phy)> Fabric;

    EmuExpander(const Model::Expander& expander, Fabric fabric);

    bool smp(const SmpRequest& request, SmpReply& reply) override;
    const Model::Expander& expander() const { return m_expander; }
    // Its phys: as given, or as many as its links when those are more.
    unsigned phyCount() const;

private:
    Model::Expander m_expander;
    Fabric m_fabric;
};

} // namespace Emu
