/* Asks a top-level window to close, as a window manager's close box does: a WM_PROTOCOLS client
 * message carrying WM_DELETE_WINDOW. Bare Xvfb has no window manager, so nothing else would.
 *
 * Usage: x_close_window NAME
 * The window is the one viewable child of the root whose WM_NAME is exactly NAME.
 * Exit status: 0 sent, 1 no such window, 2 several such windows, 3 the window does not take
 * WM_DELETE_WINDOW, 4 bad usage or no display. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <string.h>

static int hasName(Display* dpy, Window w, const char* name) {
    XTextProperty prop;
    int match = 0;
    if (XGetWMName(dpy, w, &prop) && prop.value) {
        match = prop.nitems == strlen(name) && memcmp(prop.value, name, prop.nitems) == 0;
        XFree(prop.value);
    }
    return match;
}

static int isViewable(Display* dpy, Window w) {
    XWindowAttributes attrs;
    return XGetWindowAttributes(dpy, w, &attrs) && attrs.map_state == IsViewable;
}

static int takesDelete(Display* dpy, Window w, Atom wmDelete) {
    Atom* protocols = NULL;
    int count = 0;
    int found = 0;
    if (XGetWMProtocols(dpy, w, &protocols, &count)) {
        for (int i = 0; i < count; ++i) found |= protocols[i] == wmDelete;
        XFree(protocols);
    }
    return found;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s WINDOW_NAME\n", argv[0]);
        return 4;
    }
    Display* dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "x_close_window: cannot open display\n");
        return 4;
    }
    Window rootRet, parentRet, *children = NULL;
    unsigned int n = 0;
    Window target = None;
    int matches = 0;
    if (XQueryTree(dpy, DefaultRootWindow(dpy), &rootRet, &parentRet, &children, &n)) {
        for (unsigned int i = 0; i < n; ++i) {
            if (isViewable(dpy, children[i]) && hasName(dpy, children[i], argv[1])) {
                target = children[i];
                ++matches;
            }
        }
        if (children) XFree(children);
    }
    int status = 0;
    if (matches == 0) {
        fprintf(stderr, "x_close_window: no viewable window named '%s'\n", argv[1]);
        status = 1;
    } else if (matches > 1) {
        fprintf(stderr, "x_close_window: %d viewable windows named '%s'\n", matches, argv[1]);
        status = 2;
    } else {
        Atom wmProtocols = XInternAtom(dpy, "WM_PROTOCOLS", False);
        Atom wmDelete = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
        if (!takesDelete(dpy, target, wmDelete)) {
            fprintf(stderr, "x_close_window: window 0x%lx does not take WM_DELETE_WINDOW\n", target);
            status = 3;
        } else {
            XEvent ev;
            memset(&ev, 0, sizeof ev);
            ev.xclient.type = ClientMessage;
            ev.xclient.window = target;
            ev.xclient.message_type = wmProtocols;
            ev.xclient.format = 32;
            ev.xclient.data.l[0] = (long)wmDelete;
            ev.xclient.data.l[1] = CurrentTime;
            XSendEvent(dpy, target, False, NoEventMask, &ev);
            XSync(dpy, False);
        }
    }
    XCloseDisplay(dpy);
    return status;
}
