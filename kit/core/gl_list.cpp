// The list handle over whichever back end is linked.
#include "kit/gl.h"

namespace kit::gl {

// Moving hands the list ids over and zeroes the source, so one handle at a time holds them; an id
// of 0 means nothing is held and nothing is deleted.
List& List::operator=(List&& o) noexcept {
    if (this != &o) {
        Release();
        id_ = o.id_;
        o.id_ = 0;
    }
    return *this;
}
List_Block::List_Block(int count) {
    if (count <= 0) return;
    first_ = Gen_Lists(count);
    // When Gen_Lists fails both fields stay 0.
    count_ = first_ ? count : 0;
}
List_Block& List_Block::operator=(List_Block&& o) noexcept {
    if (this != &o) {
        Release();
        first_ = o.first_;
        count_ = o.count_;
        o.first_ = o.count_ = 0;
    }
    return *this;
}
void List_Block::Release() {
    if (first_) Delete_Lists(first_, count_);
    first_ = count_ = 0;
}
int List::Id() {
    // Made on first use; a failed Gen_Lists is tried again next call.
    if (!id_) id_ = Gen_Lists(1);
    return id_;
}
void List::Release() {
    if (id_) Delete_Lists(id_, 1);
    id_ = 0;
}

}  // namespace kit::gl
