/*
 * Gives the run's post-processor and reference-updater interfaces their destructors, and builds a
 * default-constructed set of run services.
 */
#include "Run/RunServices.h"

#include <memory>

namespace Quorify
{
IRunPostProcessor::~IRunPostProcessor() = default;
IRunReferenceUpdater::~IRunReferenceUpdater() = default;

FRunServices MakeDefaultRunServices()
{
    FRunServices Services;
    return Services;
}
} // namespace Quorify
