/*
 * Sizes the rect from a texture size that callers supply, since the texture itself is held only by
 * name.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/Registry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RawImage::SetNativeSize() {
    RectTransform* rt = rectTransform();
    // Returns before the anchors are touched, so a missing size leaves the layout as it was.
    if (!rt || textureSize_.x <= 0.0f || textureSize_.y <= 0.0f) return;
    rt->setAnchorMax(rt->anchorMin());
    rt->setSizeDelta(textureSize_);
}

void RawImage::RegisterType() {
    Registry::Register<RawImage>("RawImage")
        .Base<Graphic>()
        .Property("texture", &RawImage::texture, &RawImage::setTexture)
        .Property("textureSize", &RawImage::textureSize, &RawImage::setTextureSize)
        .Method("SetNativeSize", &RawImage::SetNativeSize);
}

}  // namespace engine
