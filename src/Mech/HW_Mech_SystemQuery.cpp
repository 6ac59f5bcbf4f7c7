/*
 * Gives the otherwise abstract query interface its out-of-line virtual destructor.
 */
#include "HW_Mech_SystemQuery.h"

THWMechSystemQuery::~THWMechSystemQuery() = default;
