#pragma once

#include "verticals/lots/DMLoteamentoClient.h"

// The land-lot data modules for a test's lifetime, as the program creates them at start-up;
// made after the main modules.
struct LotModules
{
    LotModules()
    {
        DMLoteamentoServer = new TDMLoteamentoServer();
        DMLoteamentoClient = new TDMLoteamentoClient();
    }
    ~LotModules()
    {
        delete DMLoteamentoClient;
        delete DMLoteamentoServer;
    }
    LotModules(const LotModules &) = delete;
    LotModules &operator=(const LotModules &) = delete;
};
