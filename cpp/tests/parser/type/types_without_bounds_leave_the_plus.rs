&Tr + Send

fn() -> Tr + Send
