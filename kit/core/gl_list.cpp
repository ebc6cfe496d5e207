// The list handle over whichever back end is linked.
#include "kit/gl.h"

namespace kit::gl {

List& List::operator=(List&& o) noexcept {
    if (this != &o) {
        Release();
        id_ = o.id_;
        o.id_ = 0;
    }
    return *this;
}
int List::Id() {
    if (!id_) id_ = Gen_Lists(1);
    return id_;
}
void List::Release() {
    if (id_) Delete_Lists(id_, 1);
    id_ = 0;
}

}  // namespace kit::gl
