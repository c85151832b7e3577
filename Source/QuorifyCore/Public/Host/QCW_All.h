#pragma once

// Every host interface.

#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_Assets.h"
#include "Host/QCW_Flags.h"
#include "Host/QCW_Fwd.h"
#include "Host/QCW_Graph.h"
#include "Host/QCW_Handles.h"
#include "Host/QCW_Objects.h"
#include "Host/QCW_Properties.h"
#include "Host/QCW_Records.h"
