#pragma once

namespace miragedots {

// Whether a compressed source (PNG) decodes its rows ahead on a thread of
// its own: where it pays (a large picture, a machine of two cores or
// more), always (tests ask for that on small pictures), or never (a run
// that shares the cores with others already).
enum class ReadAhead { WhereItPays, Always, Never };

}  // namespace miragedots
