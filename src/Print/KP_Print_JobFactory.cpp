#include "KP_Print_JobFactory.h"

#include "KP_DialogServices.h"
#include "KP_System_Base.h"

std::unique_ptr<TKPSystemPrintJob> Create_SystemPrintJob(TKPPrintSystemForm& aForm)
{
    TKPSystemBase& system = aForm.Get_System();
    if (SystemPrintJobCode(system.Get_SystemType()) < 0) return nullptr;
    return std::make_unique<TKPSystemPrintJob>(system);
}
