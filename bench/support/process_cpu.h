#pragma once
// Processor time of the whole process (every thread) so far, in milliseconds, the same
// measure natively and on Windows (where std::clock gives wall time).
namespace pickwise {

double process_cpu_ms();

}  // namespace pickwise
