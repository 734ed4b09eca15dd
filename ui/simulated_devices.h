// SimulatedDevices: the EngineSimulation of the simulator in sim/: one mouse of a catalogue
// model, plugged by cable at start, with the model's cable and receiver USB identities. Part of
// the small tarnwick_ui_sim library that `tarnwick --simulate` and the window tests link.
// Window thread only.
#pragma once

#include <memory>
#include <string>

#include "ui/engine_simulation.h"

namespace tarnwick::ui {

// What a simulated mouse of a model needs: its identity and the product ids of its cable and
// receiver modes (0: the simulator's defaults).
struct SimulatedModel {
    std::string dev_id;
    unsigned cable_pid = 0;
    unsigned receiver_pid = 0;
};
// The model of `device_type`, or the first model for 0 or an unknown type.
SimulatedModel FindSimulatedModel(const DeviceCatalog& catalog, int device_type);

// The SimulationFactory of the simulator.
std::unique_ptr<EngineSimulation> MakeSimulatedDevices(const DeviceCatalog& catalog,
                                                       const SimulationRequest& request);

}  // namespace tarnwick::ui
