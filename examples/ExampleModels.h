#pragma once

// The sample models that ship with the program, built through the model's own interface.
// make_examples saves them in both forms; the tests open the saved files and compare them
// with the models built here.

#include "groundelcal/fileio/ModelFile.h"
#include "groundelcal/model/GroundelData.h"
#include "tvutil/units/Unit.h"

#include <string>
#include <vector>

namespace Groundel::Examples
{

struct SExample
{
    std::string name; // file stem: <name>.gnd and <name>.json
    GroundelData data;
    Tarvex::Data::CHistory history; // empty: sample files carry no editing sessions
    Tarvex::Data::CUnit units;

    ModelFile::SModel Model() { return {data, history, units}; }
};

// A cut-and-cover station box in stiff clay, dug in three stages with site-specific
// ground-movement curves, and a ventilation shaft sunk last; the terrace, street frontage,
// water and gas mains and the railway beside it.
SExample StationBox();

// Twin bored running tunnels driven one after the other under a town centre, with the
// buildings, sewer, gas main and railway above them.
SExample TwinTunnels();

std::vector<SExample> All();

// Not shipped: the twin tunnels under a large site, for measuring how the views cope with a
// big model. A side x side displacement grid 500 m square, and `assets` specific buildings
// and as many specific utilities, each along a displacement line of its own. Analyse it
// before drawing results.
SExample LargeSite(int side, int assets);

} // namespace Groundel::Examples
