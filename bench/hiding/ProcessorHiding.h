#pragma once

// Whether Qt's record of the processor had AVX-512 (or, with `avx2Too`,
// AVX2 as well) taken out as the libraries loaded.
__attribute__((visibility("default"))) bool niltBenchHidFromQt(bool avx2Too);
