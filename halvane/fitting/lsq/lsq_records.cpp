// The least-squares workspace matrices, made when a fit first needs them.
#include "halvane/fitting/lsq/lsq_records.h"

namespace halvane::lsq {

mathgen::Matrix<float>& Curvature_Matrix()
{
    static mathgen::Matrix<float> m(Max_Free_Par, Max_Free_Par);
    return m;
}

mathgen::Matrix<float>& Correlation_Matrix()
{
    static mathgen::Matrix<float> m(Max_Free_Par, Max_Free_Par);
    return m;
}

}  // namespace halvane::lsq
