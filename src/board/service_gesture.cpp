/*
 * Decides whether a mouse click counts as the service gesture.
 */
#include "board/service_gesture.h"

#include "platform/delete_key.h"

bool ServiceGestureAccepted(Qt::MouseButton button)
{
    return button == Qt::LeftButton && DeleteKeyToggled() && !DeleteKeyDown();
}
