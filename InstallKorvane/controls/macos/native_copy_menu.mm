#include "native_copy_menu.h"

#include <QGuiApplication>
#include <QQuickWindow>

#import <AppKit/AppKit.h>

// The menu items' target: records which item was chosen, by its tag.
@interface KorvaneMenuChoice : NSObject
@property NSInteger chosen;
- (void)choose:(NSMenuItem*)sender;
@end

@implementation KorvaneMenuChoice
- (void)choose:(NSMenuItem*)sender {
    self.chosen = sender.tag;
}
@end

// A method of Qt's own view (QNSView), which Qt's popup menus call once their
// tracking returns; sent only where the view answers to it.
@protocol KorvaneQtView
- (void)resetMouseButtons;
@end

namespace {
enum Choice : NSInteger { Nothing, Copy, SelectAll };

NSMenuItem* menuItem(const QString& title, Choice choice, KorvaneMenuChoice* target) {
    NSMenuItem* item = [[NSMenuItem alloc] initWithTitle:title.toNSString()
                                                  action:@selector(choose:)
                                           keyEquivalent:@""];
    item.target = target;
    item.tag = choice;
    return item;
}
} // namespace

void NativeCopyMenu::popup(QQuickItem* item, QPointF position, bool canCopy) {
    // Only Qt's cocoa platform gives the window's NSView as its id.
    if (!item || !item->window() || m_menu ||
        QGuiApplication::platformName() != QLatin1String("cocoa"))
        return;
    // The window's coordinates are the view's points, from its top-left
    // corner; AppKit's views count from the bottom-left unless flipped.
    NSView* view = (__bridge NSView*)reinterpret_cast<void*>(item->window()->winId());
    NSPoint location = item->mapToScene(position).toCGPoint();
    if (!view.flipped)
        location.y = view.bounds.size.height - location.y;

    KorvaneMenuChoice* choice = [[KorvaneMenuChoice alloc] init];
    NSMenu* menu = [[NSMenu alloc] initWithTitle:@""];
    // Enabled as set here, not by AppKit's search of the responder chain for
    // the items' action.
    menu.autoenablesItems = NO;
    NSMenuItem* copy = menuItem(m_copyTitle, Copy, choice);
    copy.enabled = canCopy;
    [menu addItem:copy];
    [menu addItem:menuItem(m_selectAllTitle, SelectAll, choice)];

    m_menu = (__bridge void*)menu;
    emit openedChanged();
    [menu popUpMenuPositioningItem:nil atLocation:location inView:view];
    // The menu's tracking swallows the release of the button that opened
    // it; Qt's view forgets the button as Qt's own popup menus have it do.
    if ([view respondsToSelector:@selector(resetMouseButtons)])
        [static_cast<id<KorvaneQtView>>(view) resetMouseButtons];
    m_menu = nullptr;
    emit openedChanged();

    if (choice.chosen == Copy)
        emit copyChosen();
    else if (choice.chosen == SelectAll)
        emit selectAllChosen();
}

void NativeCopyMenu::close() {
    if (m_menu)
        [(__bridge NSMenu*)m_menu cancelTracking];
}
