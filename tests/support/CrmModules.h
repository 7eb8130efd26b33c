#pragma once

#include "customers/crm/DMCRM_Client.h"

// The CRM data modules (follow-ups, contact channels and the other CRM lists) for a test's
// lifetime, as the program creates them at start-up; made after the main modules.
struct CrmModules
{
    CrmModules()
    {
        DMCRM_Server = new TDMCRM_Server();
        DMCRM_Client = new TDMCRM_Client();
    }
    ~CrmModules()
    {
        delete DMCRM_Client;
        delete DMCRM_Server;
    }
    CrmModules(const CrmModules &) = delete;
    CrmModules &operator=(const CrmModules &) = delete;
};
