//! A text kept together with a value parsed from it that borrows from it.

use plome::Plomeable;

/// A text and a value that borrows from it, in one owned, movable value.
///
/// `Y` is the value's type with `'static` in place of its lifetime, such as `Log<'static>`; the
/// value is only ever handed out with the lifetime of a borrow of the `Parsed`.
pub struct Parsed<Y: for<'a> Plomeable<'a>> {
    // Declared before `text`, so dropped before it: it borrows from it.
    value: Y,
    // Neither changed nor moved out while `value` lives; its heap buffer stays in place when the
    // `Parsed` moves.
    text: String,
}

impl<Y: for<'a> Plomeable<'a>> Parsed<Y> {
    /// Takes `text` and parses it with `parse`, keeping both.
    pub fn new<P>(text: String, parse: P) -> Self
    where
        P: for<'a> FnOnce(&'a str) -> <Y as Plomeable<'a>>::Output,
    {
        let value = parse(&text);
        // SAFETY: `parse` works for any lifetime of its argument, so `value` can only borrow
        // from `text` or from data that outlives every lifetime, `'static` data. The text stays
        // where it is, unchanged, until `value`, dropped first, is gone, and the value is only
        // handed out with the lifetime of a borrow of the `Parsed`.
        let value = unsafe { Y::make(value) };
        Parsed { value, text }
    }

    /// The text that the value borrows from.
    pub fn text(&self) -> &str {
        &self.text
    }

    /// The value, for as long as `self` is borrowed.
    pub fn get(&self) -> &<Y as Plomeable<'_>>::Output {
        self.value.transform()
    }

    /// Lets `edit` change the value. It may move the value's borrows around and add `'static`
    /// ones, but it cannot bring in borrows of anything else.
    pub fn edit<'s, F>(&'s mut self, edit: F)
    where
        F: 'static + for<'b> FnOnce(&'b mut <Y as Plomeable<'s>>::Output),
    {
        self.value.transform_mut(edit)
    }

    /// Replaces the value by what `f` makes of it and of the text, keeping the text.
    pub fn map<Z, F>(self, f: F) -> Parsed<Z>
    where
        Z: for<'a> Plomeable<'a>,
        F: for<'a> FnOnce(<Y as Plomeable<'a>>::Output, &'a str) -> <Z as Plomeable<'a>>::Output,
    {
        let Parsed { value, text } = self;
        // SAFETY: `f` works for any lifetime `'a`, so its result can only borrow from the value
        // or the text, hence from `text`, or from data that outlives every lifetime, `'static`
        // data; `text` moves on with it.
        let value = unsafe { Z::make(f(value.transform_owned(), &text)) };
        Parsed { value, text }
    }
}
