#include "GenerateStereogram.h"

#include "job/StereogramRun.h"

namespace miragedots {
namespace stereogram_run {

// The source, the tables, the colour tables and the destination's header:
// everything before the first line.
bool Run::Prepare()
{
    if (!OpenSourceFile()) return false;
    if (!AllocateBuffers() || !PrepareTables() || !ReadHeaders() || !PrepareColorTables() || !PrepareDestination())
        return false;
    PrepareGeometry();
    return true;
}

JobOutcome Run::Execute()
{
    if (!Prepare()) return JobOutcome::Failed;
    const bool completed = ProcessLines() && FinishDestination() && CommitDestination();
    env_.progress.ClearStatusLine();
    if (completed) WarnOfMissingLines();
    return completed ? JobOutcome::Completed : JobOutcome::Failed;
}

}  // namespace stereogram_run

JobOutcome GenerateStereogram(ProgramState& state, const JobEnvironment& environment)
{
    // The run's files and buffers are released as it goes out of scope,
    // however it ends.
    stereogram_run::Run run(state, environment);
    return run.Execute();
}

}  // namespace miragedots
