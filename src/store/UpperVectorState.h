#pragma once

namespace zarvo {

// Clears the upper halves of the 256-bit vector registers (vzeroupper) when the processor has
// AVX, and does nothing elsewhere. Code built without AVX that runs after AVX code left those
// halves dirty pays a transition penalty on every SSE instruction; the SHA-1 rounds of the
// database's key derivation are such code, and ordinary Qt string work before them can leave
// the state dirty. Call it right before the key is derived.
void clearUpperVectorState();

}  // namespace zarvo
